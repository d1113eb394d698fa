#include "PgTestServer.h"

#include "data/PostgresDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace pgtest {

namespace {

ServerInfo ReadInfo(const QString& infoFile, QString* dataDir) {
  QFile file(infoFile);
  ServerInfo info;
  if (!file.open(QIODevice::ReadOnly)) return info;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QString key = QString::fromUtf8(line.left(line.indexOf('=')));
    const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1));
    if (key == "PGTEST_DIR") *dataDir = value + "/data";
    if (key == "PGTEST_HOST") info.host = value;
    if (key == "PGTEST_PORT") info.port = value.toInt();
    if (key == "PGTEST_SOCKET") info.socketDir = value;
    if (key == "PGTEST_USER") info.user = value;
    if (key == "PGTEST_PASSWORD") info.password = value;
    if (key == "PGTEST_DATABASE") info.database = value;
  }
  return info;
}

int RunScript(const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(BRODEX_PG_TEST_SCRIPT, arguments);
  process.waitForFinished(120000);
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RunAsOwner(const QStringList& command) {
  QProcess process;
  process.setWorkingDirectory("/tmp");
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  if (getuid() == 0) {
    process.start("runuser", QStringList{"-u", "postgres", "--"} + command);
  } else {
    process.start(command.first(), command.mid(1));
  }
  process.waitForFinished(120000);
  return process.exitCode();
}

const QString kBin = "/usr/lib/postgresql/15/bin/";

}  // namespace

ScriptServer::ScriptServer(const QString& infoFile) : infoFile_(infoFile) {
  if (RunScript({"start", infoFile_}) != 0) ADD_FAILURE() << "pg-test-server start failed";
  info_ = ReadInfo(infoFile_, &dataDir_);
}

// Runs at exit too, after the application object is gone, where QProcess no longer works.
ScriptServer::~ScriptServer() {
  const QByteArray command = QByteArray("'") + BRODEX_PG_TEST_SCRIPT + "' stop '" +
                             infoFile_.toUtf8() + "' >/dev/null 2>&1";
  if (std::system(command.constData()) != 0) std::fprintf(stderr, "pg-test-server stop failed\n");
}

void ScriptServer::Stop() {
  RunAsOwner({kBin + "pg_ctl", "-D", dataDir_, "-m", "fast", "-w", "stop"});
}

void ScriptServer::Restart() {
  const QString options = QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                              .arg(info_.port)
                              .arg(info_.socketDir);
  RunAsOwner({kBin + "pg_ctl", "-D", dataDir_, "-l", dataDir_ + "/../server.log", "-w", "-o",
              options, "start"});
}

bool ServerBinariesPresent() { return QFileInfo::exists(kBin + "initdb"); }

const ServerInfo& Server() {
  // Destroyed in reverse order: the server stops while its info file still exists.
  static std::unique_ptr<QTemporaryDir> ownDir;
  static std::unique_ptr<ScriptServer> own;
  static ServerInfo info;
  if (info.port != 0) return info;
  QString ignored;
  info = ReadInfo(BRODEX_PG_TEST_INFO, &ignored);
  if (info.port == 0 && ServerBinariesPresent()) {
    ownDir = std::make_unique<QTemporaryDir>();
    own = std::make_unique<ScriptServer>(ownDir->filePath("server.info"));
    info = own->Info();  // stopped when `own` goes at exit
  }
  return info;
}

data::Alias AliasFor(const ServerInfo& server, const QString& database) {
  data::Alias alias;
  alias.Name = "pgtest-" + database;
  alias.Driver = "POSTGRESQL";
  alias.Host = server.host;
  alias.Port = server.port;
  alias.Database = database;
  alias.User = server.user;
  alias.SSLMode = "disable";
  return alias;
}

data::LoginPrompt PasswordPrompt(const ServerInfo& server, int* calls) {
  return [password = server.password, calls](const QString&, QString&, QString& answer) {
    if (calls != nullptr) ++*calls;
    answer = password;
    return true;
  };
}

std::unique_ptr<data::Connection> Connect(const data::Alias& alias) {
  return data::ConnectPostgres(alias, PasswordPrompt(Server()));
}

const data::Alias& FreshDatabase() {
  static data::Alias alias;
  if (!alias.Name.isEmpty()) return alias;
  const ServerInfo& server = Server();
  const QString name = QString("brodex_%1").arg(QCoreApplication::applicationPid());
  auto maintenance = Connect(AliasFor(server, server.database));
  maintenance->Execute(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name).toUtf8());
  maintenance->Execute(QString("CREATE DATABASE %1").arg(name).toUtf8());
  alias = AliasFor(server, name);
  return alias;
}

}  // namespace pgtest

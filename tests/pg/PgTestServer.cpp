/*
 * Finds the shared PostgreSQL test server or starts one, and gives tests aliases, a
 * once-per-process database and a count of client connections. Server() reads the build-time info
 * file and, when it names no port and the binaries exist, starts a ScriptServer in a temporary
 * folder it owns. A ScriptServer reads back the info file its start wrote, including the data
 * folder Stop and Restart need. ClientBackendsOn goes through libpq directly, so it counts the
 * program's connections without going through the driver under test.
 */
#include "PgTestServer.h"

#include "support/ServerProcess.h"

#include "data/postgres/PostgresDriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace pgtest {

namespace {

// Keys carry the PGTEST_ prefix. dataDir is set only when PGTEST_DIR is present, as DIR + "/data",
// so Restart's log goes to DIR/server.log.
ServerInfo ReadInfo(const QString& infoFile, QString* dataDir) {
  const QHash<QString, QString> values = testsupport::ReadInfoFile(infoFile);
  const auto value = [&](const char* key) { return values.value(QString("PGTEST_") + key); };
  if (values.contains("PGTEST_DIR")) *dataDir = value("DIR") + "/data";
  ServerInfo info;
  info.host = value("HOST");
  info.port = value("PORT").toInt();
  info.socketDir = value("SOCKET");
  info.user = value("USER");
  info.password = value("PASSWORD");
  info.database = value("DATABASE");
  return info;
}

// Gives the script up to 120000 ms.
int RunScript(const QStringList& arguments) {
  return testsupport::RunProgram(BRODEX_PG_TEST_SCRIPT, arguments, 120000);
}

using testsupport::RunAsServerOwner;

}  // namespace

ScriptServer::ScriptServer(const QString& infoFile) : infoFile_(infoFile) {
  // The info is read even after a failed start; its port then comes back 0, which Server() passes
  // on as no server.
  if (RunScript({"start", infoFile_}) != 0) ADD_FAILURE() << "pg-test-server start failed";
  info_ = ReadInfo(infoFile_, &dataDir_);
}

// Runs at exit too, after the application object is gone, where QProcess no longer works.
ScriptServer::~ScriptServer() {
  // The paths are single-quoted for the shell, and a failure is only printed to stderr.
  const QByteArray command = QByteArray("'") + BRODEX_PG_TEST_SCRIPT + "' stop '" +
                             infoFile_.toUtf8() + "' >/dev/null 2>&1";
  if (std::system(command.constData()) != 0) std::fprintf(stderr, "pg-test-server stop failed\n");
}

void ScriptServer::Stop() {
  // Fast shutdown, waiting until it is done, of the server process alone. The data folder, port
  // and socket folder are kept for Restart.
  RunAsServerOwner(
      {testsupport::ServerBinDir() + "pg_ctl", "-D", dataDir_, "-m", "fast", "-w", "stop"});
}

void ScriptServer::Restart() {
  const QString options = QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                              .arg(info_.port)
                              .arg(info_.socketDir);
  RunAsServerOwner({testsupport::ServerBinDir() + "pg_ctl", "-D", dataDir_, "-l",
                    dataDir_ + "/../server.log", "-w",
                    "-o", options, "start"});
}

bool ServerBinariesPresent() { return testsupport::ServerBinariesPresent(); }

const ServerInfo& Server() {
  // Destroyed in reverse order: the server stops while its info file still exists.
  static std::unique_ptr<QTemporaryDir> ownDir;
  static std::unique_ptr<ScriptServer> own;
  static ServerInfo info;
  // Only a known server is cached: while the port is 0, each call reads the info file again.
  if (info.port != 0) return info;
  // The data folder the info file names is not kept here.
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
  // Every connection answers with the shared server's password, whatever the alias's host.
  return data::ConnectPostgres(alias, PasswordPrompt(Server()));
}

const data::Alias& FreshDatabase() {
  static data::Alias alias;
  // A non-empty Name marks the database as already made, so later calls in the process return the
  // same alias without touching the server.
  if (!alias.Name.isEmpty()) return alias;
  const ServerInfo& server = Server();
  const QString name = QString("brodex_%1").arg(QCoreApplication::applicationPid());
  auto maintenance = Connect(AliasFor(server, server.database));
  // WITH (FORCE) ends sessions still attached to a database of the same name, such as one left by
  // an earlier process with this id. The maintenance connection closes when the function returns.
  maintenance->Execute(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name).toUtf8());
  maintenance->Execute(QString("CREATE DATABASE %1").arg(name).toUtf8());
  alias = AliasFor(server, name);
  return alias;
}

int ClientBackendsOn(const QString& database) {
  const ServerInfo& server = Server();
  const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port),
                   user = server.user.toUtf8(), password = server.password.toUtf8(),
                   dbname = server.database.toUtf8();
  const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
  const char* values[] = {host.constData(), port.constData(), user.constData(),
                          password.constData(), dbname.constData(), nullptr};
  // This connection goes to the maintenance database, so it adds no backend to the count unless
  // `database` is that database.
  PGconn* watcher = PQconnectdbParams(keys, values, 0);
  int count = -1;
  if (PQstatus(watcher) == CONNECTION_OK) {
    const QByteArray name = database.toUtf8();
    const char* params[] = {name.constData()};
    // The name is passed as a bound parameter, so no quoting of it is needed.
    PGresult* result = PQexecParams(
        watcher,
        "SELECT count(*) FROM pg_stat_activity WHERE datname = $1::text "
        "AND backend_type = 'client backend'",
        1, nullptr, params, nullptr, nullptr, 0);
    // A failed query or a failed connection leaves -1.
    if (PQresultStatus(result) == PGRES_TUPLES_OK) count = atoi(PQgetvalue(result, 0, 0));
    PQclear(result);
  }
  // Called even when the connection failed, because libpq allocates the PGconn either way.
  PQfinish(watcher);
  return count;
}

}  // namespace pgtest

/*
 * Finds the shared MariaDB test server, or starts one for this process, and hands out aliases and
 * connections to it. Server() first reads the info file fixed at build time. A port of 0 there,
 * with the server binary installed, makes it start its own server through the script and read that
 * server's info file. The result is cached in statics once a port is known. FreshDatabase keeps
 * one maintenance connection for the process and rebuilds the process's database on every call.
 */
#include "MariadbTestServer.h"

#include "support/ServerProcess.h"

#include "data/mariadb/MariadbDriver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mariadbtest {

namespace {

// Every key carries the MARIADBTEST_ prefix. A missing or non-numeric PORT becomes 0, which
// callers read as no server.
ServerInfo ReadInfo(const QString& infoFile) {
  const QHash<QString, QString> values = testsupport::ReadInfoFile(infoFile);
  const auto value = [&](const char* key) { return values.value(QString("MARIADBTEST_") + key); };
  ServerInfo info;
  info.host = value("HOST");
  info.port = value("PORT").toInt();
  info.user = value("USER");
  info.password = value("PASSWORD");
  info.database = value("DATABASE");
  return info;
}

// A server this process started, stopped at exit (where QProcess no longer works).
class OwnServer {
 public:
  // info_ is built from dir_, so dir_ must stay declared before info_. The start may take up to
  // 120000 ms, and a failed start is recorded but still leaves the object built.
  OwnServer() : info_(dir_.filePath("server.info")) {
    if (testsupport::RunProgram(BRODEX_MARIADB_TEST_SCRIPT, {"start", info_}, 120000) != 0)
      ADD_FAILURE() << "mariadb-test-server start failed";
  }
  ~OwnServer() {
    // Both paths are single-quoted for the shell and the output is thrown away. A failed stop only
    // prints to stderr.
    const QByteArray command = QByteArray("'") + BRODEX_MARIADB_TEST_SCRIPT + "' stop '" +
                               info_.toUtf8() + "' >/dev/null 2>&1";
    if (std::system(command.constData()) != 0)
      std::fprintf(stderr, "mariadb-test-server stop failed\n");
  }
  const QString& InfoFile() const { return info_; }

 private:
  QTemporaryDir dir_;
  QString info_;
};

}  // namespace

bool ServerBinaryPresent() {
  return QFileInfo(QStringLiteral("/usr/sbin/mariadbd")).isExecutable();
}

const ServerInfo& Server() {
  static std::unique_ptr<OwnServer> own;
  static ServerInfo info;
  // Only a known server is cached: while the port is 0, each call reads the info file again.
  if (info.port != 0) return info;
  info = ReadInfo(BRODEX_MARIADB_TEST_INFO);
  if (info.port == 0 && ServerBinaryPresent()) {
    own = std::make_unique<OwnServer>();
    info = ReadInfo(own->InfoFile());
  }
  return info;
}

// The alias carries no password; the prompt from PasswordPrompt supplies it at connect time.
data::Alias AliasFor(const QString& database) {
  const ServerInfo& server = Server();
  data::Alias alias;
  alias.Name = "mariadbtest-" + database;
  alias.Driver = "MARIADB";
  alias.Host = server.host;
  alias.Port = server.port;
  alias.Database = database;
  alias.User = server.user;
  alias.SSLMode = "disabled";
  return alias;
}

data::LoginPrompt PasswordPrompt(int* calls) {
  // The password is captured by value when the prompt is made. A null counter simply goes
  // uncounted.
  return [password = Server().password, calls](const QString&, QString&, QString& answer) {
    if (calls != nullptr) ++*calls;
    answer = password;
    return true;
  };
}

std::unique_ptr<data::Connection> Connect(const data::Alias& alias) {
  return data::ConnectMariadb(alias, PasswordPrompt());
}

// The name is a fixed prefix plus the process id, so concurrent test processes never share a
// database. It is dropped and created afresh on every call, unlike the PostgreSQL version.
data::Alias FreshDatabase() {
  static std::unique_ptr<data::Connection> maintenance;
  const QString name = QString("brodex_%1").arg(QCoreApplication::applicationPid());
  if (!maintenance) maintenance = Connect(AliasFor(Server().database));
  maintenance->Execute(QString("DROP DATABASE IF EXISTS %1").arg(name).toUtf8());
  maintenance->Execute(
      QString("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_bin").arg(name).toUtf8());
  return AliasFor(name);
}

}  // namespace mariadbtest

// The throwaway PostgreSQL server the tests talk to, and a fresh database per test process.
// Under ctest the server is already running (fixture); a binary run by hand starts its own and
// stops it at exit.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"

#include <QString>

namespace pgtest {

struct ServerInfo {
  QString host;      // 127.0.0.1
  int port = 0;
  QString socketDir;
  QString user;
  QString password;  // of the throwaway test role
  QString database;  // the maintenance database
};

// A server started by the script; stopped when the object goes.
class ScriptServer {
 public:
  explicit ScriptServer(const QString& infoFile);
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  const ServerInfo& Info() const { return info_; }
  void Stop();   // the server only: the folder and the info stay for Restart
  void Restart();

 private:
  QString infoFile_;
  QString dataDir_;
  ServerInfo info_;
};

// The shared server (fixture or started on demand). Fails the test when none can be had.
const ServerInfo& Server();

// An alias for `database` on the server, over TCP.
data::Alias AliasFor(const ServerInfo& server, const QString& database);
// A prompt that answers with the test role's password, counting its calls.
data::LoginPrompt PasswordPrompt(const ServerInfo& server, int* calls = nullptr);

// A database of this test process's own, created empty on first use.
const data::Alias& FreshDatabase();

// Opens the alias with the test password, the way the program would.
std::unique_ptr<data::Connection> Connect(const data::Alias& alias);

bool ServerBinariesPresent();

// Client backends the server has on `database` now, seen from a connection of the test's
// own (-1 when it cannot connect): the witness of how many connections the program holds.
int ClientBackendsOn(const QString& database);

}  // namespace pgtest

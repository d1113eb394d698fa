// The throwaway MariaDB server the engine suites talk to, and a fresh database for a test.
// Under ctest the server is already running (fixture); a binary run by hand starts its own and
// stops it at exit.
#pragma once

#include "data/Alias.h"
#include "data/Driver.h"

#include <QString>

namespace mariadbtest {

struct ServerInfo {
  QString host;  // 127.0.0.1
  int port = 0;  // 0: no server
  QString user;
  QString password;  // of the throwaway test account
  QString database;  // made by the script
};

// The shared server (fixture or started on demand).
const ServerInfo& Server();

// Whether the server binary is there: without it the MariaDB cases are skipped, not failed.
bool ServerBinaryPresent();

// An alias for `database` on the server, over TCP.
data::Alias AliasFor(const QString& database);
// A prompt that answers with the test account's password, counting its calls.
data::LoginPrompt PasswordPrompt(int* calls = nullptr);

// This process's own database, dropped and made again empty (binary collation: names and
// text compare by case, as on the other engines, unless a column says otherwise).
data::Alias FreshDatabase();

// Opens the alias with the test password, the way the program would.
std::unique_ptr<data::Connection> Connect(const data::Alias& alias);

}  // namespace mariadbtest

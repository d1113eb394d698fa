// The user name and password that opened a server's database (PostgreSQL, MariaDB) in this run, kept in memory only
// (never on disk, in a log, the environment or a command line) so later connections there do
// not ask again. The one store of typed passwords: it is keyed by where an alias points (host,
// port, database and the alias's user), never by the alias's name, so a password typed for one
// server is never offered to another, and an alias pointed elsewhere asks again.
#pragma once

#include "data/Alias.h"

#include <QString>
#include <optional>

namespace data {

struct LoginCredential {
  QString user;
  QString password;
};

class LoginCredentials {
 public:
  static std::optional<LoginCredential> Find(const Alias& alias);
  static void Remember(const Alias& alias, const LoginCredential& credential);
  // A remembered password the server refused is forgotten, so the next attempt asks again.
  static void Forget(const Alias& alias);
  // Forgets every password (tests start from an empty store).
  static void ForgetAll();
};

}  // namespace data

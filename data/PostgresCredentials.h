// The user name and password that opened an alias in this run, kept in memory only (never on
// disk, in a log, the environment or a command line) so later connections of the same alias
// do not ask again. Keyed by the alias and where it points, so a password typed for one server
// is never offered to another.
#pragma once

#include "data/Alias.h"

#include <QString>
#include <optional>

namespace data {

struct PostgresCredential {
  QString user;
  QString password;
};

class PostgresCredentials {
 public:
  static std::optional<PostgresCredential> Find(const Alias& alias);
  static void Remember(const Alias& alias, const PostgresCredential& credential);
  // A remembered password the server refused is forgotten, so the next attempt asks again.
  static void Forget(const Alias& alias);
};

}  // namespace data

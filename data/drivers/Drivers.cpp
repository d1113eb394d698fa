// Chooses the driver an alias names.
#include "data/Driver.h"

#include "data/Exceptions.h"
#include "data/mariadb/MariadbDriver.h"
#include "data/postgres/PostgresDriver.h"
#include "data/sqlite/SqliteDriver.h"

namespace data {

std::unique_ptr<Connection> ConnectAlias(const Alias& alias, const LoginPrompt& prompt) {
  // Names match in any case, so "sqlite" and "SQLite" both reach ConnectSqlite, the only driver
  // given no login prompt.
  const QString driver = alias.Driver.toUpper();
  if (driver == "SQLITE") return ConnectSqlite(alias);
  if (driver == "POSTGRESQL") return ConnectPostgres(alias, prompt);
  if (driver == "MARIADB") return ConnectMariadb(alias, prompt);
  // Any other name, an empty one included, is refused as the alias spelled it.
  throw EDatabaseError(QString("Unknown driver '%1' for alias '%2'").arg(alias.Driver, alias.Name));
}

}  // namespace data

#include "data/drivers/RegisterDrivers.h"

#include "data/DriverRegistry.h"
#include "data/mariadb/MariadbDriver.h"
#include "data/postgres/PostgresDriver.h"
#include "data/sqlite/SqliteDriver.h"
#include "data/sqlite/SqliteSampleDatabase.h"

namespace data {

// One line per engine: a new driver joins here (and in this folder's link list).
void RegisterDrivers() {
  RegisterDriver("SQLITE",
                 [](const Alias& alias, const LoginPrompt&) { return ConnectSqlite(alias); });
  RegisterDriver("POSTGRESQL", ConnectPostgres);
  RegisterDriver("MARIADB", ConnectMariadb);
  RegisterSampleBuilder(BuildSqliteSampleDatabase);
}

}  // namespace data

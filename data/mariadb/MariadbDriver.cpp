#include "data/mariadb/MariadbDriver.h"

#include "data/mariadb/MariadbConnection.h"

#include <mysql.h>

namespace data {

std::unique_ptr<Connection> ConnectMariadb(const Alias& alias, const LoginPrompt& prompt) {
  // Once, before any thread uses the connector: a Cancel's KILL connects from a thread of
  // its own.
  static const bool initialised = mysql_library_init(0, nullptr, nullptr) == 0;
  (void)initialised;
  return std::make_unique<MariadbConnection>(alias, prompt);
}

}  // namespace data

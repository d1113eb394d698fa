/*
 * Opens a PostgreSQL connection by handing the alias and login prompt to PostgresConnection.
 */
#include "data/postgres/PostgresDriver.h"

#include "data/postgres/PostgresConnection.h"

namespace data {

std::unique_ptr<Connection> ConnectPostgres(const Alias& alias, const LoginPrompt& prompt) {
  return std::make_unique<PostgresConnection>(alias, prompt);
}

}  // namespace data

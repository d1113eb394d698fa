// Placeholder until the libpq driver lands.
#include "data/PostgresDriver.h"

#include "data/Exceptions.h"

namespace data {

std::unique_ptr<Connection> ConnectPostgres(const Alias&, const LoginPrompt&) {
  throw EDatabaseError("The PostgreSQL driver is not available in this build");
}

}  // namespace data

// The PostgreSQL driver over libpq.
#pragma once

#include "data/Driver.h"

namespace data {

std::unique_ptr<Connection> ConnectPostgres(const Alias& alias, const LoginPrompt& prompt);

}  // namespace data

// The SQLite driver: a database file reached through libsqlite3.
#pragma once

#include "data/Driver.h"

namespace data {

// Opens the alias's file (Path); the file must exist and be a database.
std::unique_ptr<Connection> ConnectSqlite(const Alias& alias);

}  // namespace data

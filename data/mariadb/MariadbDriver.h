// The MariaDB driver over MariaDB's C connector (it speaks to MySQL servers too).
#pragma once

#include "data/Driver.h"

namespace data {

std::unique_ptr<Connection> ConnectMariadb(const Alias& alias, const LoginPrompt& prompt);

}  // namespace data

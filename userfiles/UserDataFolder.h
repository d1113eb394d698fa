// Where the program keeps the user's own data (the kept statement boxes, the statement
// history): the folder of the sample database, i.e. $XDG_DATA_HOME/brodex-sql, or the folder
// BRODEX_CONFIG_DIR names, or the folder of a registry that tests put elsewhere.
#pragma once

#include <QString>

namespace data {

// The folder, created when missing. Raises EFCreateError "Cannot create file %s" when it
// cannot be made.
QString UserDataFolder();

}  // namespace data

// The sample database that the first start offers as alias `Sample`, built from the script
// shipped in the resources.
#pragma once

#include <QString>

namespace data {

// Builds the database at `path` unless a file is already there (it is the user's then), with
// the builder a driver registered at start-up (DriverRegistry.h).
// Raises EDBEngineError / EFCreateError.
void BuildSampleDatabase(const QString& path);

}  // namespace data

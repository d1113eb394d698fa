// The sample database is a SQLite file: this driver builds it for the core's
// BuildSampleDatabase (data/SampleDatabase.h), through the registry (data/DriverRegistry.h).
#pragma once

#include <QString>

namespace data {

// As BuildSampleDatabase: builds the database at `path` from the script shipped in the
// resources, unless a file is already there. Raises EDBEngineError / EFCreateError.
void BuildSqliteSampleDatabase(const QString& path);

}  // namespace data

// Making a new, empty SQLite database file: the one place the engine creates a database,
// and only when asked to (brodex-alias add --create). Opening never creates one.
#pragma once

#include <QString>

namespace data {

// Creates an empty SQLite database at `path`, which must not exist yet. On failure nothing
// is left behind. Raises EFCreateError "Cannot create file %s" (with the engine's reason)
// when the file exists or cannot be made.
void CreateEmptySqliteDatabase(const QString& path);

}  // namespace data

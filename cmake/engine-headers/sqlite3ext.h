// Stands in for the engine's own sqlite3ext.h on the include path of every library but the driver
// that uses it (cmake/BrodexHelpers.cmake): an engine header above the drivers is a build error.
#error "sqlite3ext.h: only the library of its engine's driver (data/sqlite/ or data/postgres/) may include an engine header"

// Stands in for the engine's own libpq-fe.h on the include path of every library but the driver
// that uses it (cmake/BrodexHelpers.cmake): an engine header above the drivers is a build error.
#error "libpq-fe.h: only the library of its engine's driver (data/sqlite/ or data/postgres/) may include an engine header"

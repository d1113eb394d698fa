// Stands in for MariaDB's connector header errmsg.h on the include path of every library but the
// driver that uses it (cmake/BrodexHelpers.cmake): an engine header above the drivers is a build error.
#error "errmsg.h: only the library of its engine's driver (data/mariadb/) may include MariaDB's headers"

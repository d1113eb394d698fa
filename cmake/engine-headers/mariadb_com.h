// Stands in for MariaDB's connector header mariadb_com.h on the include path of every library but the
// driver that uses it (cmake/BrodexHelpers.cmake): an engine header above the drivers is a build error.
#error "mariadb_com.h: only the library of its engine's driver (data/mariadb/) may include MariaDB's headers"

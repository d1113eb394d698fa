# The Debian package (scripts/package runs `cpack -G DEB`). Its dependencies are found from
# the installed binaries by dpkg-shlibdeps, not listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brodex-sql)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brodex")
set(CPACK_PACKAGE_CONTACT "Brodex SQL developers <brodex-sql@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop SQL query tool for SQLite databases and PostgreSQL servers")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a database by alias and connect, run statements and see the rows with their timing,\n"
    "look at BLOB and memo values as text or as a hex dump, browse table structures and print\n"
    "them as a report. brodex-alias edits the alias list from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window layouts are measured in these metric-compatible fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
include(CPack)

# brodex_library(NAME DIR [SEES_ENGINES]): a static library from every .cpp/.h in the named
# folder (its program entry main.cpp, if any, left out; subfolders are libraries of their own).
#
# The folder's headers are published through an include root of the library's own in the build
# tree (include/NAME/DIR/*.h, links to the sources) instead of the whole source root: a file
# sees only the headers of the libraries it links, so a layer that includes a folder it does not
# link fails to compile ("No such file or directory"). tests/layering checks the same table on
# the sources. Unless SEES_ENGINES, the library also compiles with engine-headers/ first on its
# include path, which stands in for sqlite3.h and libpq's headers with an #error: the system's
# own copy of sqlite3.h lies in the default include path, where no include root can hide it.
function(brodex_library name dir)
  cmake_parse_arguments(ARG "SEES_ENGINES" "" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  brodex_include_root(${name} ${dir})
  if(NOT ARG_SEES_ENGINES)
    target_include_directories(${name} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/engine-headers)
  endif()
endfunction()

# brodex_include_root(TARGET DIR): publishes DIR's headers to TARGET and whatever links it,
# as "DIR/Name.h". The root is made afresh at each configure, so a header moved away is gone
# from it too.
function(brodex_include_root target dir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${dir})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(header ${headers})
    get_filename_component(file_name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${dir}/${file_name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# brodex_test_binary(NAME SOURCES files... [LINKS libs...] [FIXTURE name] [DRIVERS]): the one
# way a test binary is made: the sources with the shared test main (QApplication, offscreen by
# default), each test discovered for ctest; with FIXTURE, ctest runs them between that
# fixture's set-up and clean-up (the throwaway servers); with DRIVERS, its main registers the
# engines' drivers first, as the program's main does (a binary that connects needs them).
function(brodex_test_binary name)
  cmake_parse_arguments(ARG "DRIVERS" "FIXTURE" "SOURCES;LINKS" ${ARGN})
  set(main_source ${CMAKE_SOURCE_DIR}/tests/support/main/test_main.cpp)
  if(ARG_DRIVERS)
    set(main_source ${CMAKE_SOURCE_DIR}/tests/support/main/test_main_drivers.cpp)
    list(APPEND ARG_LINKS brodex_data_drivers)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main_source})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} brodex_test_support GTest::gtest
                        GTest::gmock)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# brodex_test_folder(NAME LIBS... [FIXTURE name] [DRIVERS]): a test binary of every .cpp/.h in
# the current folder, linked with LIBS.
function(brodex_test_folder name)
  cmake_parse_arguments(ARG "DRIVERS" "FIXTURE" "" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT test_sources)
    return()
  endif()
  set(options)
  if(ARG_FIXTURE)
    list(APPEND options FIXTURE ${ARG_FIXTURE})
  endif()
  if(ARG_DRIVERS)
    list(APPEND options DRIVERS)
  endif()
  brodex_test_binary(${name} SOURCES ${test_sources} LINKS ${ARG_UNPARSED_ARGUMENTS} ${options})
endfunction()

# brodex_pg_test_binary(NAME SOURCES...): a test binary of the windows that runs against the
# throwaway PostgreSQL server the tests/pg fixture starts for ctest (run by hand, it starts
# its own).
function(brodex_pg_test_binary name)
  brodex_test_binary(${name} SOURCES ${ARGN} ${CMAKE_SOURCE_DIR}/tests/pg/PgTestServer.cpp
                     LINKS brodex_app brodex_data_postgres brodex_test_dialogs brodex_test_sqlite SQLite::SQLite3 PostgreSQL::PostgreSQL
                     FIXTURE pg_server DRIVERS)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/pg)
  target_compile_definitions(${name} PRIVATE
    BRODEX_PG_TEST_INFO="${CMAKE_BINARY_DIR}/tests/pg/pg-test-server.info"
    BRODEX_PG_TEST_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/pg-test-server")
endfunction()

# brodex_mariadb_test_binary(NAME SOURCES...): a test binary of the windows that runs against
# the throwaway MariaDB server the tests/pg fixture starts for ctest (run by hand, it starts
# its own).
function(brodex_mariadb_test_binary name)
  brodex_test_binary(${name} SOURCES ${ARGN} ${CMAKE_SOURCE_DIR}/tests/pg/MariadbTestServer.cpp
                     LINKS brodex_app brodex_data_mariadb brodex_test_dialogs brodex_test_sqlite
                           SQLite::SQLite3
                     FIXTURE mariadb_server DRIVERS)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/pg)
  target_compile_definitions(${name} PRIVATE
    BRODEX_MARIADB_TEST_INFO="${CMAKE_BINARY_DIR}/tests/pg/mariadb-test-server.info"
    BRODEX_MARIADB_TEST_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/mariadb-test-server")
endfunction()

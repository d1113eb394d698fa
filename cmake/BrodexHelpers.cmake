# brodex_library(NAME DIR): a static library from every .cpp/.h in the named folder (its
# program entry main.cpp, if any, left out). Its link dependencies are the folders its layer
# may use (tests/layering checks the includes against the same table).
function(brodex_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# brodex_test_binary(NAME SOURCES files... [LINKS libs...] [FIXTURE name]): the one way a
# test binary is made: the sources with the shared test main (QApplication, offscreen by
# default), each test discovered for ctest; with FIXTURE, ctest runs them between that
# fixture's set-up and clean-up (the throwaway servers).
function(brodex_test_binary name)
  cmake_parse_arguments(ARG "" "FIXTURE" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} brodex_test_support GTest::gtest
                        GTest::gmock)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# brodex_test_folder(NAME LIBS... [FIXTURE name]): a test binary of every .cpp/.h in the
# current folder, linked with LIBS.
function(brodex_test_folder name)
  cmake_parse_arguments(ARG "" "FIXTURE" "" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT test_sources)
    return()
  endif()
  set(fixture)
  if(ARG_FIXTURE)
    set(fixture FIXTURE ${ARG_FIXTURE})
  endif()
  brodex_test_binary(${name} SOURCES ${test_sources} LINKS ${ARG_UNPARSED_ARGUMENTS} ${fixture})
endfunction()

# brodex_pg_test_binary(NAME SOURCES...): a test binary of the windows that runs against the
# throwaway PostgreSQL server the tests/pg fixture starts for ctest (run by hand, it starts
# its own).
function(brodex_pg_test_binary name)
  brodex_test_binary(${name} SOURCES ${ARGN} ${CMAKE_SOURCE_DIR}/tests/pg/PgTestServer.cpp
                     LINKS brodex_app brodex_test_dialogs brodex_test_sqlite SQLite::SQLite3 PostgreSQL::PostgreSQL
                     FIXTURE pg_server)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/pg)
  target_compile_definitions(${name} PRIVATE
    BRODEX_PG_TEST_INFO="${CMAKE_BINARY_DIR}/tests/pg/pg-test-server.info"
    BRODEX_PG_TEST_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/pg-test-server")
endfunction()

# brodex_library(NAME DIR...): a static library from every .cpp/.h in the named folders.
# Files whose names match the EXCLUDE regex are left out.
function(brodex_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  set(sources)
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB dir_sources CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${dir_sources})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# brodex_test_folder(NAME LIBS...): one GoogleTest binary from every *_test.cpp in the
# current folder, with the shared test main (QApplication, offscreen by default).
function(brodex_test_folder name)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARGN} brodex_test_support GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# brodex_pg_test_binary(NAME SOURCES...): a test binary that runs against the throwaway
# PostgreSQL server the tests/pg fixture starts for ctest (run by hand, it starts its own).
function(brodex_pg_test_binary name)
  add_executable(${name} ${ARGN} ${CMAKE_SOURCE_DIR}/tests/pg/PgTestServer.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/pg)
  target_link_libraries(${name} PRIVATE brodex_windows brodex_test_support GTest::gtest
                        SQLite::SQLite3 PostgreSQL::PostgreSQL)
  target_compile_definitions(${name} PRIVATE
    BRODEX_PG_TEST_INFO="${CMAKE_BINARY_DIR}/tests/pg/pg-test-server.info"
    BRODEX_PG_TEST_SCRIPT="${CMAKE_SOURCE_DIR}/scripts/pg-test-server")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES FIXTURES_REQUIRED pg_server ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

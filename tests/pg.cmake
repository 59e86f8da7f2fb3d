# Tests on the department server (PostgreSQL) run against a throw-away
# cluster: the test pg_cluster_start starts it (scripts/pg-cluster) before the
# first of them, pg_cluster_stop stops and removes it after the last, also
# when tests failed (CTest fixture pg_cluster). The cluster lives in
# <build>/pg-cluster; each build folder has its own, on a port of its own.
#
# rad_pg_test(<test target> [MATCHING <regex>] [RUN_SERIAL]) marks the tests
# of a test program (those whose names match <regex>, when given) as such
# tests: label "pg", fixture pg_cluster, RUN_SERIAL when asked (a test that
# restarts the cluster's server runs alone), and the environment variable
# RADIOLOGY_PG_TEST_FILE naming the file that holds the cluster's connection
# string (pg_test.h reads it; RADIOLOGY_PG_TEST, a connection string, takes
# its place when set, for a server of one's own).
set(RAD_PG_CLUSTER_DIR ${CMAKE_BINARY_DIR}/pg-cluster)
set(RAD_PG_TEST_FILE ${RAD_PG_CLUSTER_DIR}/conninfo)

add_test(NAME pg_cluster_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-cluster start ${RAD_PG_CLUSTER_DIR})
add_test(NAME pg_cluster_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-cluster stop ${RAD_PG_CLUSTER_DIR})
set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster LABELS pg TIMEOUT 120)
set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster LABELS pg TIMEOUT 60)

# The test programs list their tests when CTest runs (gtest_discover_tests),
# so the marks are set then, by a file CTest includes after the lists. There,
# set_tests_properties adds to a test's labels, fixtures and environment.
set(_rad_pg_marks ${CMAKE_CURRENT_BINARY_DIR}/pg_tests.cmake)
file(WRITE ${_rad_pg_marks} "# Written by tests/pg.cmake: the tests that run on the test cluster.\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_rad_pg_marks})

function(rad_pg_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "MATCHING" "")
  if(NOT TARGET ${target})
    return()
  endif()
  # (CTest reads this file without the project's policies: no if(TRUE).)
  if(NOT arg_MATCHING)
    set(arg_MATCHING ".")
  endif()
  set(_serial "")
  if(arg_RUN_SERIAL)
    set(_serial " RUN_SERIAL TRUE")
  endif()
  file(APPEND ${_rad_pg_marks}
    "foreach(_t IN LISTS ${target}_TESTS)\n"
    "  if(_t MATCHES [==[${arg_MATCHING}]==])\n"
    "    set_tests_properties(\"\${_t}\" PROPERTIES LABELS pg FIXTURES_REQUIRED pg_cluster\n"
    "      ENVIRONMENT \"RADIOLOGY_PG_TEST_FILE=${RAD_PG_TEST_FILE}\"${_serial})\n"
    "  endif()\n"
    "endforeach()\n")
endfunction()

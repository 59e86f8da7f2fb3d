# Tests on the department server (PostgreSQL) run against a throw-away
# cluster: the test pg_cluster_start starts it (scripts/pg-cluster) before the
# first of them, pg_cluster_stop stops and removes it after the last, also
# when tests failed (CTest fixture pg_cluster). The cluster lives in
# <build>/pg-cluster; each build folder has its own, on a port of its own.
#
# rad_pg_test(<test target> [MATCHING <regex>] [RUN_SERIAL] [LIST <variable>]
#             [ENVIRONMENT <name=value>...]) marks the tests of a test program
# (those whose names match <regex>, when given) as such tests: label "pg",
# fixtures pg_cluster and pg_templates,
# RUN_SERIAL when asked (a test that restarts the cluster's server runs
# alone), and the environment variable RADIOLOGY_PG_TEST_FILE naming the
# file that holds the cluster's connection string (pg_test.h reads it;
# RADIOLOGY_PG_TEST, a connection string, takes its place when set, for a
# server of one's own), with the ENVIRONMENT given. LIST names the variable
# gtest_discover_tests listed the tests in (<target>_TESTS unless given: a
# program registered a second time lists its tests under another name).
set(RAD_PG_CLUSTER_DIR ${CMAKE_BINARY_DIR}/pg-cluster)
set(RAD_PG_TEST_FILE ${RAD_PG_CLUSTER_DIR}/conninfo)

add_test(NAME pg_cluster_start COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-cluster start ${RAD_PG_CLUSTER_DIR})
add_test(NAME pg_cluster_stop COMMAND ${CMAKE_SOURCE_DIR}/scripts/pg-cluster stop ${RAD_PG_CLUSTER_DIR})
set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster LABELS pg TIMEOUT 120)
set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster LABELS pg TIMEOUT 60)

# The template databases the tests copy (pgtest::Database(Template::Schema)
# and Template::Demo): built once per run, after the cluster started and the
# ready folders were built (the demo is copied from the ready demo folder).
add_executable(pg_templates ${CMAKE_CURRENT_SOURCE_DIR}/programs/pg_templates.cpp)
rad_moc_when_needed(pg_templates ${CMAKE_CURRENT_SOURCE_DIR}/programs/pg_templates.cpp)
target_link_libraries(pg_templates PRIVATE testsupport)
add_test(NAME pg_templates COMMAND pg_templates)
rad_timeout(_timeout 300)
set_tests_properties(pg_templates PROPERTIES FIXTURES_SETUP pg_templates
  FIXTURES_REQUIRED "pg_cluster;ready_folders" LABELS pg TIMEOUT ${_timeout}
  ENVIRONMENT "RADIOLOGY_PG_TEST_FILE=${RAD_PG_TEST_FILE};RADIOLOGY_READY_DIR=${_ready}")

# The test programs list their tests when CTest runs (gtest_discover_tests),
# so the marks are set then, by a file CTest includes after the lists: one
# per call, included after the lists of the registrations made before the
# call. There, set_tests_properties adds to a test's labels, fixtures and
# environment.
set_property(GLOBAL PROPERTY RAD_PG_MARKS 0)

function(rad_pg_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "MATCHING;LIST" "ENVIRONMENT")
  if(NOT TARGET ${target})
    return()
  endif()
  add_dependencies(${target} pg_templates)
  # (CTest reads this file without the project's policies: no if(TRUE).)
  if(NOT arg_MATCHING)
    set(arg_MATCHING ".")
  endif()
  if(NOT arg_LIST)
    set(arg_LIST ${target}_TESTS)
  endif()
  set(_serial "")
  if(arg_RUN_SERIAL)
    set(_serial " RUN_SERIAL TRUE")
  endif()
  get_property(_n GLOBAL PROPERTY RAD_PG_MARKS)
  math(EXPR _n "${_n} + 1")
  set_property(GLOBAL PROPERTY RAD_PG_MARKS ${_n})
  set(_marks ${CMAKE_CURRENT_BINARY_DIR}/pg_tests_${_n}.cmake)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_marks})
  list(JOIN arg_ENVIRONMENT ";" _env)
  if(_env)
    set(_env ";${_env}")
  endif()
  file(WRITE ${_marks}
    "# Written by tests/pg.cmake: tests that run on the test cluster.\n"
    "foreach(_t IN LISTS ${arg_LIST})\n"
    "  if(_t MATCHES [==[${arg_MATCHING}]==])\n"
    "    set_tests_properties(\"\${_t}\" PROPERTIES LABELS pg\n"
    "      FIXTURES_REQUIRED \"pg_cluster;pg_templates\"\n"
    "      ENVIRONMENT \"RADIOLOGY_PG_TEST_FILE=${RAD_PG_TEST_FILE}${_env}\"${_serial})\n"
    "  endif()\n"
    "endforeach()\n")
endfunction()

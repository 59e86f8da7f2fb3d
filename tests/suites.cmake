# rad_suite_tests(<test target> [PREFIX <prefix>] [FILTER <negative filter>]
#                 [LIST <variable>] [ALONE <full test name>...]
#                 [PROPERTIES <name> <value>...])
# Declares the tests of a test program to CTest as gtest_discover_tests does,
# when CTest runs, but one CTest test per test suite (or per instantiation of
# a parameterised suite) instead of one per test: the tests of a suite run
# in one process of the program. Starting the program costs about a quarter
# of a CPU-second (loading Qt and the libraries, the application object):
# one process for each of some 2,900 tests was half the CPU time of the
# tests. The test names read "Suite.*" (so "-R Suite\\." still selects it);
# a test named in ALONE (here or in RAD_TESTS_ALONE) keeps a process and a
# CTest test of its own, under its full name. FILTER leaves tests out (a
# gtest filter's negative patterns, without the "-"). LIST names the
# variable the declared names are listed in, <target>_TESTS unless given.
set(RAD_SUITE_TESTS_IMPL ${CMAKE_CURRENT_LIST_DIR}/suite_tests_impl.cmake)
set_property(GLOBAL PROPERTY RAD_SUITE_TESTS_COUNT 0)

function(rad_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;FILTER;LIST" "ALONE;PROPERTIES")
  if(NOT arg_LIST)
    set(arg_LIST ${target}_TESTS)
  endif()
  get_property(_n GLOBAL PROPERTY RAD_SUITE_TESTS_COUNT)
  math(EXPR _n "${_n} + 1")
  set_property(GLOBAL PROPERTY RAD_SUITE_TESTS_COUNT ${_n})
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${_n})
  set(_alone ${arg_ALONE} ${RAD_TESTS_ALONE})
  # Listing a program's tests starts it once: a minute, scaled as its tests'
  # limits are (rad_timeout).
  rad_timeout(_list_timeout 60)
  # The list arguments go through as bracket arguments: a property value may
  # hold a ";" written as "\;".
  set(_props "")
  foreach(_p IN LISTS arg_PROPERTIES)
    string(APPEND _props " [==[${_p}]==]")
  endforeach()
  file(GENERATE OUTPUT ${_base}_include.cmake CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${_base}_tests.cmake]==] OR
     NOT [==[${_base}_tests.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
     NOT [==[${_base}_tests.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    set(EXE [==[$<TARGET_FILE:${target}>]==])
    set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(PREFIX [==[${arg_PREFIX}]==])
    set(FILTER [==[${arg_FILTER}]==])
    set(ALONE [==[${_alone}]==])
    set(PROPERTIES${_props})
    set(LIST [==[${arg_LIST}]==])
    set(LIST_TIMEOUT ${_list_timeout})
    set(OUT [==[${_base}_tests.cmake]==])
    include([==[${RAD_SUITE_TESTS_IMPL}]==])
  endif()
  include([==[${_base}_tests.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_include.cmake)
endfunction()

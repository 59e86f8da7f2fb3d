# Read by CTest (through the file rad_suite_tests writes, tests/suites.cmake):
# lists the tests of one test program and declares one CTest test per group
# of them, each group run in one process of the program. A group is a test
# suite ("Suite.*"), or the tests of a suite sharing an instantiation's name
# ("Suite.Name/*"). Tests named in ALONE run in processes of their own under
# their full names, as before, and are left out of their group.
#
# Set by the caller: EXE, WORKING_DIR, PREFIX, FILTER (a negative gtest
# filter without its "-", or empty), ALONE (full names), PROPERTIES (the
# properties of every test declared), LIST (the variable that receives the
# names declared), LIST_TIMEOUT (the seconds the listing may take), OUT (the
# file written). CTest reads it without the
# project's policies: no IN_LIST.

set(_args --gtest_list_tests)
if(FILTER)
  list(APPEND _args "--gtest_filter=-${FILTER}")
endif()
execute_process(COMMAND "${EXE}" ${_args}
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${LIST_TIMEOUT}
  OUTPUT_VARIABLE _listed
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Could not list the tests of ${EXE} (${_result}):\n${_listed}\n${_errors}")
endif()

# "Suite." lines open a suite; indented lines are its tests, a parameterised
# one followed by "  # GetParam() = ...".
string(REPLACE ";" "\\;" _listed "${_listed}")
string(REPLACE "\n" ";" _lines "${_listed}")
set(_groups "")
set(_alone "")
set(_suite "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([^ #][^ ]*)\\.")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  ([^ ]+)")
    set(_test "${CMAKE_MATCH_1}")
    set(_full "${_suite}.${_test}")
    list(FIND ALONE "${_full}" _at)
    if(NOT _at EQUAL -1)
      list(APPEND _alone "${_full}")
      continue()
    endif()
    if(_test MATCHES "^([^/]+)/")
      set(_group "${_suite}.${CMAKE_MATCH_1}/*")
    else()
      set(_group "${_suite}.*")
    endif()
    list(FIND _groups "${_group}" _at)
    if(_at EQUAL -1)
      list(APPEND _groups "${_group}")
    endif()
  endif()
endforeach()

# Every group leaves out the filter's tests and the tests that run alone.
set(_negative "${FILTER}")
foreach(_t IN LISTS _alone)
  if(_negative)
    string(APPEND _negative ":${_t}")
  else()
    set(_negative "${_t}")
  endif()
endforeach()

set(_properties "")
foreach(_p IN LISTS PROPERTIES)
  string(APPEND _properties " [==[${_p}]==]")
endforeach()
set(_script "")
set(_names "")
macro(_declare name filter)
  string(APPEND _script
    "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]${_properties})\n")
  list(APPEND _names "${name}")
endmacro()
foreach(_group IN LISTS _groups)
  if(_negative)
    _declare("${PREFIX}${_group}" "${_group}-${_negative}")
  else()
    _declare("${PREFIX}${_group}" "${_group}")
  endif()
endforeach()
foreach(_t IN LISTS _alone)
  _declare("${PREFIX}${_t}" "${_t}")
endforeach()
string(APPEND _script "set(${LIST} [==[${_names}]==])\n")
file(WRITE "${OUT}" "${_script}")

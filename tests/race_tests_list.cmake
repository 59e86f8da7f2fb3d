# The tests of races: every row of tests/structure/races.txt names one
# ("Suite.Test | how it decides its race | its file"; races_test.cpp finds
# them in the sources and fails on one without its row), but those found
# that race nothing ("none: ..."). Read when the project is configured (each
# keeps a process and a CTest test of its own, so that scripts/race-check
# runs it alone, again and again) and by CTest (race_tests.cmake).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/structure/races.txt _rad_race_rows
  REGEX "^[A-Za-z0-9_]+\\.[A-Za-z0-9_]+ \\| ")
set(RAD_RACE_TESTS "")
foreach(_row IN LISTS _rad_race_rows)
  if(NOT _row MATCHES "^[^ ]+ \\| none: ")
    string(REGEX MATCH "^[^ ]+" _name "${_row}")
    list(APPEND RAD_RACE_TESTS "${_name}")
  endif()
endforeach()

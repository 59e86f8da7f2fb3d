# The tests of races (race_tests_list.cmake) labelled "race", for
# scripts/race-check (ctest -L race). Included by CTest after the test
# programs listed their tests (in the variables test_<program>_TESTS): each
# test declared as "Suite.Test", on the department server too
# ("Pg.Suite.Test"), or as a parameterised test's group
# ("<instantiation>/Suite.Test/*").
include(${CMAKE_CURRENT_LIST_DIR}/race_tests_list.cmake)
get_cmake_property(_rad_variables VARIABLES)
foreach(_v IN LISTS _rad_variables)
  if(_v MATCHES "^test_.*_TESTS$")
    foreach(_t IN LISTS ${_v})
      if(_t MATCHES "^(Pg\\.)?([^/.]+/)?([^/]+)")
        list(FIND RAD_RACE_TESTS "${CMAKE_MATCH_3}" _at)
        if(NOT _at EQUAL -1)
          set_tests_properties("${_t}" PROPERTIES LABELS race)
        endif()
      endif()
    endforeach()
  endif()
endforeach()

# Tests that measure time, or race a process of their own against a deadline:
# labelled "timing" and given two processors, so that CTest runs them with a
# core to spare (on a two-core machine, alone). Included by CTest after the
# test programs listed their tests.
include(${CMAKE_CURRENT_LIST_DIR}/timed_tests_list.cmake)
# One at a time: a test whose program was not built is left out alone.
foreach(_t IN LISTS RAD_TIMED_TESTS)
  set_tests_properties(${_t} PROPERTIES LABELS timing PROCESSORS 2)
endforeach()

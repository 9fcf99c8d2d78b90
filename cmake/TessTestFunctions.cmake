# Run after a test program is linked (tess_add_test EACH_FUNCTION): writes the
# names of its test functions, one a line, for the ctest file that runs each
# function as a test of its own.
#   cmake -D PROGRAM=<test program> -D OUT=<list file> -P TessTestFunctions.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} -functions
  OUTPUT_VARIABLE listed
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}): ${errors}")
endif()
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_]*\\(\\)" lines "${listed}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "[\n()]" "" line "${line}")
  string(APPEND names "${line}\n")
endforeach()
if(names STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function")
endif()
# Rewritten only when the list changes.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL names)
  file(WRITE "${OUT}" "${names}")
endif()

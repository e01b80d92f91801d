# Run after a test program is linked: lists its suites and writes CTEST_FILE,
# one test per suite. Death tests re-run the program for the dying statement
# ("threadsafe"), since earlier tests of the suite may have started threads.
set(listing "${CTEST_FILE}.listing")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_FILE "${listing}"
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${status}")
endif()
# Suite lines start in the first column and end in a dot (a typed or
# parameterised suite adds a comment after it); test lines are indented.
file(STRINGS "${listing}" lines REGEX "^[A-Za-z_][A-Za-z0-9_/]*\\.( |$)")
set(content "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\\..*" "" suite "${line}")
  string(APPEND content "add_test([=[${suite}.*]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=]"
         " --gtest_death_test_style=threadsafe)\n"
         "set_tests_properties([=[${suite}.*]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")

# Runs one GoogleTest program as one CTest test: a single process for all its
# tests, since starting the program once per test cost many times what the
# tests themselves do. A test that crashes, aborts or hangs takes the process
# down with it, so the program is started again for the tests it had not yet
# run, until every test has a result: nothing is hidden behind a crash.
#
#   cmake -DPROGRAM=<test program> -DRESULTS=<folder> -P RunGTest.cmake
#     runs the program; prints each failed, crashed or hung test by name and a
#     line with the counts; writes the counts to <folder>/<program name>.txt;
#     fails when any test did not pass or the program ran no test at all.
#   cmake -DRESULTS=<folder> -P RunGTest.cmake
#     prints the sum of the counts written there (after a whole CTest run).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PROGRAM)
  file(GLOB counts "${RESULTS}/*.txt")
  set(programs 0)
  foreach(kind IN ITEMS ran passed failed)
    set(total_${kind} 0)
  endforeach()
  foreach(file IN LISTS counts)
    file(STRINGS "${file}" fields)
    list(GET fields 0 ran)
    list(GET fields 1 passed)
    list(GET fields 2 failed)
    math(EXPR total_ran "${total_ran} + ${ran}")
    math(EXPR total_passed "${total_passed} + ${passed}")
    math(EXPR total_failed "${total_failed} + ${failed}")
    math(EXPR programs "${programs} + 1")
  endforeach()
  message("GoogleTest: ${total_ran} tests ran in ${programs} programs: "
          "${total_passed} passed, ${total_failed} failed")
  return()
endif()

get_filename_component(name "${PROGRAM}" NAME)
# How long one start of the program may take before the test it is in counts as hung.
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 600)
endif()

set(finished "")   # every test with a result, as a gtest filter list
set(failures "")   # "name (why)" of each test that did not pass
set(ran 0)
set(passed 0)
set(filter "*")
while(TRUE)
  execute_process(
    COMMAND "${PROGRAM}" "--gtest_filter=${filter}" --gtest_color=no
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
  message("${output}")
  # A test's result line: "[       OK ] Suite.Name (12 ms)" or the same with
  # FAILED or SKIPPED; the summary's bare "[  FAILED  ] Suite.Name" lines carry
  # no time and are not matched.
  string(REGEX MATCHALL "\\[ RUN      \\] [^\n]+" started "${output}")
  string(REGEX MATCHALL "\\[ +(OK|FAILED|SKIPPED) +\\] [^\n ]+ \\([0-9]+ ms\\)" results "${output}")
  set(resolved "")
  foreach(line IN LISTS results)
    string(REGEX REPLACE "^\\[ +([A-Z]+) +\\] ([^ ]+) .*$" "\\1;\\2" pair "${line}")
    list(GET pair 0 outcome)
    list(GET pair 1 test)
    list(APPEND resolved "${test}")
    list(APPEND finished "${test}")
    math(EXPR ran "${ran} + 1")
    if(outcome STREQUAL "FAILED")
      list(APPEND failures "${test} (failed)")
    else()
      math(EXPR passed "${passed} + 1")
    endif()
  endforeach()
  # A test that ends the process (a crash, an abort, exit() or a hang) is the
  # one started without a result.
  set(culprit "")
  foreach(line IN LISTS started)
    string(REGEX REPLACE "^\\[ RUN      \\] " "" test "${line}")
    if(NOT test IN_LIST resolved)
      set(culprit "${test}")
    endif()
  endforeach()
  if(culprit STREQUAL "")
    if(NOT (code EQUAL 0 OR code EQUAL 1))
      # Outside any test (set-up or tear-down): nothing left to isolate.
      list(APPEND failures "${name} itself (${code})")
    endif()
    break()
  endif()
  message("${name}: ${culprit} ended the process (${code}); running the tests after it")
  list(APPEND finished "${culprit}")
  list(APPEND failures "${culprit} (${code})")
  math(EXPR ran "${ran} + 1")
  list(JOIN finished ":" skip)
  set(filter "-${skip}")
endwhile()

list(LENGTH failures failed)
if(DEFINED RESULTS)
  file(MAKE_DIRECTORY "${RESULTS}")
  file(WRITE "${RESULTS}/${name}.txt" "${ran}\n${passed}\n${failed}\n")
endif()
foreach(failure IN LISTS failures)
  message("NOT PASSED: ${failure}")
endforeach()
message("${name}: ${ran} tests ran: ${passed} passed, ${failed} did not pass")
if(failed GREATER 0 OR ran EQUAL 0)
  message(FATAL_ERROR "${name}: ${failed} of ${ran} tests did not pass")
endif()

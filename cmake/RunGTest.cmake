# Runs one GoogleTest program as one CTest test: a single process for all its
# tests, since starting the program once per test cost many times what the
# tests themselves do. A test that crashes, aborts or hangs takes the process
# down with it, so the program is started again for the tests it had not yet
# run, until every test has a result: nothing is hidden behind a crash.
#
#   cmake -DPROGRAM=<test program> -DRESULTS=<folder> -P RunGTest.cmake
#     runs the program; prints each failed, crashed or hung test by name and a
#     line with the counts; writes the counts to <folder>/<program name>.txt;
#     fails when any test did not pass, when the program ran no test at all, or
#     when it ended badly with no test to blame: an exit code other than 0, or
#     than GoogleTest's 1 after a failed test (a sanitizer's report at exit, a
#     failed suite set-up or environment tear-down). A skipped test is counted
#     apart and is no failure.
#   cmake -DRESULTS=<folder> -P RunGTest.cmake
#     prints the sum of the counts written there (after a whole CTest run).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PROGRAM)
  file(GLOB counts "${RESULTS}/*.txt")
  set(programs 0)
  set(kinds ran passed skipped failed itself)
  foreach(kind IN LISTS kinds)
    set(total_${kind} 0)
  endforeach()
  foreach(file IN LISTS counts)
    file(STRINGS "${file}" fields)
    foreach(kind IN LISTS kinds)
      list(POP_FRONT fields count)
      math(EXPR total_${kind} "${total_${kind}} + ${count}")
    endforeach()
    math(EXPR programs "${programs} + 1")
  endforeach()
  set(themselves "")
  if(total_itself GREATER 0)
    set(themselves "; ${total_itself} programs themselves failed")
  endif()
  message("GoogleTest: ${total_ran} tests ran in ${programs} programs: ${total_passed} passed, "
          "${total_skipped} skipped, ${total_failed} failed${themselves}")
  return()
endif()

get_filename_component(name "${PROGRAM}" NAME)
# How long one start of the program may take before the test it is in counts
# as hung. The longest program, test_front_end, ran 22 minutes in the
# sanitizer build on a busy machine, where it had less than a processor of its
# own; a hang is still named, within CTest's own limit (cmake/Targets.cmake)
# and CI's.
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 2700)
endif()

set(finished "")   # every test with a result, as a gtest filter list
set(failures "")   # "name (why)" of each test that did not pass
set(ran 0)
set(passed 0)
set(skipped 0)
set(itself "")     # the exit code, when the program failed with no test to blame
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
  set(failed_here 0)
  foreach(line IN LISTS results)
    string(REGEX REPLACE "^\\[ +([A-Z]+) +\\] ([^ ]+) .*$" "\\1;\\2" pair "${line}")
    list(GET pair 0 outcome)
    list(GET pair 1 test)
    list(APPEND resolved "${test}")
    list(APPEND finished "${test}")
    math(EXPR ran "${ran} + 1")
    if(outcome STREQUAL "FAILED")
      list(APPEND failures "${test} (failed)")
      math(EXPR failed_here "${failed_here} + 1")
    elseif(outcome STREQUAL "SKIPPED")
      math(EXPR skipped "${skipped} + 1")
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
    # GoogleTest exits 1 when a test failed, and that test is named already.
    # Any other way of ending badly came from outside the tests (a suite's
    # set-up, a tear-down, a sanitizer's report at exit): nothing is left to
    # isolate, but the program itself fails.
    if(NOT (code EQUAL 0 OR (code EQUAL 1 AND failed_here GREATER 0)))
      set(itself "${code}")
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

math(EXPR failed "${ran} - ${passed} - ${skipped}")
set(itself_failed 0)
set(themselves "")
if(NOT itself STREQUAL "")
  set(itself_failed 1)
  set(themselves "; the program itself did not pass (${itself})")
endif()
if(DEFINED RESULTS)
  file(MAKE_DIRECTORY "${RESULTS}")
  file(WRITE "${RESULTS}/${name}.txt" "${ran}\n${passed}\n${skipped}\n${failed}\n${itself_failed}\n")
endif()
foreach(failure IN LISTS failures)
  message("NOT PASSED: ${failure}")
endforeach()
message("${name}: ${ran} tests ran: ${passed} passed, ${skipped} skipped, ${failed} did not pass${themselves}")
set(reasons "")
if(failed GREATER 0)
  list(APPEND reasons "${failed} of ${ran} tests did not pass")
endif()
if(itself_failed)
  list(APPEND reasons "the program itself did not pass (${itself})")
endif()
if(ran EQUAL 0)
  list(APPEND reasons "it ran no test")
endif()
if(reasons)
  list(JOIN reasons "; " joined)
  message(FATAL_ERROR "${name}: ${joined}")
endif()

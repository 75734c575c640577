# Runs one GoogleTest program as one CTest test: a single process for all its
# tests, since starting the program once per test cost many times what the
# tests themselves do. A test that crashes, aborts or hangs takes the process
# down with it, so the program is started again for the tests it had not yet
# run, until every test has a result: nothing is hidden behind a crash. The
# program's own list of its tests, asked for first, is what every run is held
# to: a process that ends between tests, even with exit code 0, leaves the
# tests after it without a result, and each of them is named.
#
#   cmake -DPROGRAM=<test program> -DRESULTS=<folder> -P RunGTest.cmake
#     runs the program; prints each failed, crashed, hung or unrun test by
#     name and a line with the counts; writes the counts to
#     <folder>/<program name>.txt; fails when any test did not pass, when a
#     listed test got no result, when the program holds no test or every test
#     it ran skipped, or when it ended badly with no test to blame (a
#     sanitizer's report at exit, a crash as it exits, also after listing its
#     tests, a failed suite set-up or environment tear-down): an exit code
#     other than 0, or than GoogleTest's 1 after a failed test, or a
#     sanitizer's report beside any code but 0. A skipped test is counted
#     apart and is no failure.
#   cmake -DRESULTS=<folder> -P RunGTest.cmake
#     prints the sum of the counts written there (after a whole CTest run).
#   Either with -DSUITE=<tests/suite.cmake>: a skipped or disabled test the
#     suite's list does not allow fails its program by name, and the sum
#     fails naming each program of the suite's list that left no counts (one
#     no longer built, registered or run).
cmake_minimum_required(VERSION 3.25)

# The names before the "|why" of the suite's allowed skips and disabled tests.
set(allowed_skips "")
set(allowed_disabled "")
if(DEFINED SUITE)
  include("${SUITE}")
  foreach(entry IN LISTS MW_SUITE_ALLOWED_SKIPS)
    string(REGEX REPLACE "[|].*$" "" allowed "${entry}")
    list(APPEND allowed_skips "${allowed}")
  endforeach()
  foreach(entry IN LISTS MW_SUITE_ALLOWED_DISABLED)
    string(REGEX REPLACE "[|].*$" "" allowed "${entry}")
    list(APPEND allowed_disabled "${allowed}")
  endforeach()
endif()

if(NOT DEFINED PROGRAM)
  file(GLOB counts "${RESULTS}/*.txt")
  set(programs 0)
  set(kinds ran passed skipped failed itself unrun again)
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
  set(unrun "")
  if(total_unrun GREATER 0)
    set(unrun "; ${total_unrun} listed tests had no result")
  endif()
  set(themselves "")
  if(total_itself GREATER 0)
    set(themselves "; ${total_itself} programs themselves failed")
  endif()
  set(again "")
  if(total_again GREATER 0)
    set(again "; ${total_again} passed only when run again after the turn bound")
  endif()
  message("GoogleTest: ${total_ran} tests ran in ${programs} programs: ${total_passed} passed, "
          "${total_skipped} skipped, ${total_failed} failed${unrun}${themselves}${again}")
  set(missing "")
  foreach(program IN LISTS MW_SUITE_PROGRAMS)
    if(NOT EXISTS "${RESULTS}/${program}.txt")
      message("NOT PASSED: ${program}: it left no counts (not built, not registered or not run)")
      list(APPEND missing "${program}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "the suite's programs that did not run: ${missing}")
  endif()
  return()
endif()

get_filename_component(name "${PROGRAM}" NAME)
# How long one start of the program may take. A test that hangs is ended
# sooner by the test main's watchdog (tests/support/test_main.cpp), which
# names it; this limit ends what the watchdog cannot see, a hang outside every
# test (a suite's set-up, a tear-down, the exit). The longest program,
# test_front_end, ran 22 minutes in the sanitizer build on a busy machine,
# where it had less than a processor of its own; how this limit, the
# watchdog's and CTest's fit together is told in cmake/Targets.cmake.
if(NOT DEFINED TIMEOUT)
  set(TIMEOUT 2700)
endif()

# A test or suite name as GoogleTest makes it: C++ identifiers joined by the
# "/" of a parameterised or typed instance and the "." between suite and test.
# GoogleTest's own test for a parameterised suite that was never instantiated
# is named GoogleTestVerification.UninstantiatedParameterizedTestSuite<Suite>.
set(word "[A-Za-z0-9_/.<>]+")

# What the program holds. The listing has a line "Suite." per suite and an
# indented line per test, each possibly followed by "  # TypeParam = ..." or
# "  # GetParam() = ...": the comments are dropped, and any character a name
# cannot hold is blanked out first, so that a ";" or a bracket in a printed
# parameter cannot split or join the lines CMake's lists are made of.
set(expected "")   # every test a run must give a result, in the program's order
set(disabled "")   # every test listed disabled
set(strangers "")  # results printed for tests the listing does not hold
set(itself "")     # why the program failed with no test to blame, if it did
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing
  RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
if(NOT code EQUAL 0)
  message("${listing}")
endif()
string(REGEX REPLACE "  # [^\n]*" "" tests "${listing}")
string(REGEX REPLACE "[^A-Za-z0-9_/.<>\n ]" "?" tests "${tests}")
string(REGEX MATCHALL "[^\n]+" lines "${tests}")
set(suite "")
set(printed FALSE)   # whether the listing holds a test, disabled or not
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([A-Za-z0-9_/<>]+)$" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    set(printed TRUE)
    # GoogleTest lists a disabled test but never runs it.
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT test MATCHES "(^|/)DISABLED_")
      list(APPEND expected "${suite}.${test}")
    else()
      list(APPEND disabled "${suite}.${test}")
    endif()
  endif()
endforeach()
# A program that printed its listing and then ended badly (a static
# destructor that crashes, a sanitizer's report at exit) still has its tests
# run and named: the program fails itself beside them. One that printed none
# has nothing to run.
set(run TRUE)
if(NOT code EQUAL 0)
  if(printed)
    list(APPEND itself "${code} after listing its tests")
  else()
    list(APPEND itself "${code} as it listed its tests")
    set(run FALSE)
  endif()
endif()
list(LENGTH expected listed)

set(finished "")   # every test with a result, as a gtest filter list
set(failures "")   # "name (why)" of each test that did not pass
set(ran 0)
set(passed 0)
set(skipped 0)
set(filter "*")
set(turn_only "")  # "[ TURN BOUND ] name" of each test that failed on the turn bound alone
while(run)
  execute_process(
    COMMAND "${PROGRAM}" "--gtest_filter=${filter}" --gtest_color=no
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
  message("${output}")
  # A test's result line: "[       OK ] Suite.Name (12 ms)" or the same with
  # SKIPPED, or FAILED, where a failed parameterised or typed test has
  # ", where GetParam() = ..." (or TypeParam) before its time. The summary
  # repeats each failed test, with that comment but without a time: a test
  # is taken once, at its first line.
  string(REGEX MATCHALL "\\[ RUN      \\] ${word}" started "${output}")
  string(REGEX MATCHALL "\\[ TURN BOUND \\] ${word}" bound "${output}")
  list(APPEND turn_only ${bound})
  string(REGEX MATCHALL "\\[ +(OK|FAILED|SKIPPED) +\\] ${word}(, where | \\([0-9]+ ms\\))" results "${output}")
  set(failed_here 0)
  foreach(line IN LISTS results)
    string(REGEX MATCH "^\\[ +([A-Z]+) +\\] (${word})" line "${line}")
    set(outcome "${CMAKE_MATCH_1}")
    set(test "${CMAKE_MATCH_2}")
    if(DEFINED "result_${test}")
      continue()
    endif()
    # A result line for a test the program's listing does not hold (a test
    # printing one of its own) is no test of the program's: never counted,
    # and the program fails.
    if(printed AND NOT test IN_LIST expected AND NOT test IN_LIST strangers)
      list(APPEND strangers "${test}")
      list(APPEND failures "${test} (a result for a test its listing does not hold)")
      continue()
    elseif(test IN_LIST strangers)
      continue()
    endif()
    set("result_${test}" "${outcome}")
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
    if(NOT DEFINED "result_${test}")
      set(culprit "${test}")
    endif()
  endforeach()
  if(culprit STREQUAL "")
    # A sanitizer ends the program with the same code 1 as GoogleTest after a
    # failed test, so its report is looked for in the output: a leak found at
    # exit is the program's, whatever its tests did. A program that exits 0
    # was not ended by one (a report there is a child process's).
    set(report "")
    if(NOT code EQUAL 0)
      if(output MATCHES "==[0-9]+==ERROR: ([A-Za-z]+Sanitizer: [^\n]*)")
        string(REGEX REPLACE " (on|at|in) .*$" "" report "${CMAKE_MATCH_1}")
      elseif(output MATCHES ":[0-9]+:[0-9]+: runtime error: ([A-Za-z -]*[A-Za-z])")
        set(report "runtime error: ${CMAKE_MATCH_1}")
      elseif(output MATCHES "SUMMARY: ([A-Za-z]+Sanitizer: [A-Za-z -]*[A-Za-z])")
        set(report "${CMAKE_MATCH_1}")
      endif()
      string(REGEX REPLACE "[^A-Za-z0-9 :'_-]" "?" report "${report}")
    endif()
    # GoogleTest exits 1 when a test failed, and that test is named already.
    # Any other way of ending badly came from outside the tests (a suite's
    # set-up, a tear-down, a sanitizer's report at exit): nothing is left to
    # isolate, but the program itself fails.
    if(NOT report STREQUAL "")
      list(APPEND itself "${code}, ${report}")
    elseif(NOT (code EQUAL 0 OR (code EQUAL 1 AND failed_here GREATER 0)))
      list(APPEND itself "${code}")
    endif()
    break()
  endif()
  message("${name}: ${culprit} ended the process (${code}); running the tests after it")
  set("result_${culprit}" ENDED)
  list(APPEND finished "${culprit}")
  list(APPEND failures "${culprit} (${code})")
  math(EXPR ran "${ran} + 1")
  list(JOIN finished ":" skip)
  set(filter "-${skip}")
endwhile()

# A turn's time is the one result a busy machine breaks with no fault in the
# code: a burst of other work can slow one turn many times over, and the
# reference work timed after it (kit/testing/reference_work.h) may no longer
# see the burst. A test that failed on the main loop's turn bound and nothing
# else (the test main names it) is run once more, in a start of its own, and
# passes only if it keeps within the bound then: a freeze, a sleep or a lock
# in the code fails the second run too.
set(again 0)
set(confirm "")
foreach(line IN LISTS turn_only)
  string(REGEX REPLACE "^\\[ TURN BOUND \\] " "" test "${line}")
  if("${result_${test}}" STREQUAL "FAILED" AND NOT test IN_LIST confirm)
    list(APPEND confirm "${test}")
  endif()
endforeach()
if(confirm)
  list(JOIN confirm ":" filter)
  message("${name}: running again, alone, what failed on the main loop's turn bound alone: ${filter}")
  execute_process(
    COMMAND "${PROGRAM}" "--gtest_filter=${filter}" --gtest_color=no
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
  message("${output}")
  # Only a start that ended well passes anything: one that crashed or left a
  # sanitizer's report has its first failures stand.
  if(code EQUAL 0)
    string(REGEX MATCHALL "\\[       OK \\] ${word} \\([0-9]+ ms\\)" kept "${output}")
    foreach(line IN LISTS kept)
      string(REGEX MATCH "^\\[       OK \\] (${word})" line "${line}")
      set(test "${CMAKE_MATCH_1}")
      if(NOT test IN_LIST confirm)
        continue()
      endif()
      list(REMOVE_ITEM confirm "${test}")
      list(REMOVE_ITEM failures "${test} (failed)")
      set("result_${test}" OK)
      math(EXPR passed "${passed} + 1")
      math(EXPR again "${again} + 1")
      message("KEPT WHEN RUN AGAIN: ${test} held the main loop past the bound once and kept within it alone")
    endforeach()
  endif()
  foreach(test IN LISTS confirm)
    list(TRANSFORM failures REPLACE "^${test} \\(failed\\)$" "${test} (failed on the turn bound, also when run again)")
  endforeach()
endif()

# A process that ended between tests (in a suite's set-up or tear-down, even
# with exit code 0) left the tests after it without a result.
set(unrun 0)
foreach(test IN LISTS expected)
  if(NOT DEFINED "result_${test}")
    list(APPEND failures "${test} (no result)")
    math(EXPR unrun "${unrun} + 1")
  endif()
endforeach()
if(ran GREATER 0 AND skipped EQUAL ran)
  list(APPEND itself "every test skipped")
endif()
# Held to the suite's list: a skip or a disabled test it does not allow.
set(unallowed 0)
if(DEFINED SUITE)
  foreach(test IN LISTS finished)
    if("${result_${test}}" STREQUAL "SKIPPED" AND NOT test IN_LIST allowed_skips)
      list(APPEND failures "${test} (skipped, which tests/suite.cmake does not allow)")
      math(EXPR unallowed "${unallowed} + 1")
    endif()
  endforeach()
  foreach(test IN LISTS disabled)
    if(NOT test IN_LIST allowed_disabled)
      list(APPEND failures "${test} (disabled, which tests/suite.cmake does not allow)")
      math(EXPR unallowed "${unallowed} + 1")
    endif()
  endforeach()
endif()

math(EXPR failed "${ran} - ${passed} - ${skipped}")
set(itself_failed 0)
set(themselves "")
if(NOT itself STREQUAL "")
  set(itself_failed 1)
  list(JOIN itself ", " itself)
  list(APPEND failures "${name} itself (${itself})")
  set(themselves "; the program itself did not pass (${itself})")
endif()
set(no_result "")
if(unrun GREATER 0)
  set(no_result "; ${unrun} of its ${listed} tests had no result")
endif()
set(kept_again "")
if(again GREATER 0)
  set(kept_again " (${again} of them when run again after the turn bound)")
endif()
if(DEFINED RESULTS)
  file(MAKE_DIRECTORY "${RESULTS}")
  file(WRITE "${RESULTS}/${name}.txt"
       "${ran}\n${passed}\n${skipped}\n${failed}\n${itself_failed}\n${unrun}\n${again}\n")
endif()
foreach(failure IN LISTS failures)
  message("NOT PASSED: ${failure}")
endforeach()
message("${name}: ${ran} tests ran: ${passed} passed${kept_again}, ${skipped} skipped, ${failed} did not pass${no_result}${themselves}")
set(reasons "")
if(failed GREATER 0)
  list(APPEND reasons "${failed} of ${ran} tests did not pass")
endif()
if(unrun GREATER 0)
  list(APPEND reasons "${unrun} of its ${listed} tests had no result")
endif()
if(unallowed GREATER 0)
  list(APPEND reasons "${unallowed} tests skipped or disabled without leave in tests/suite.cmake")
endif()
list(LENGTH strangers stranger_count)
if(stranger_count GREATER 0)
  list(APPEND reasons "${stranger_count} results for tests its listing does not hold")
endif()
if(itself_failed)
  list(APPEND reasons "the program itself did not pass (${itself})")
endif()
if(ran EQUAL 0 AND unrun EQUAL 0)
  list(APPEND reasons "it ran no test")
endif()
if(reasons)
  list(JOIN reasons "; " joined)
  message(FATAL_ERROR "${name}: ${joined}")
endif()

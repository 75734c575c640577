# Runs one GoogleTest program as one CTest test: a single process for all its
# tests, since starting the program once per test cost many times what the
# tests themselves do. Each result is read from GoogleTest's own JSON report,
# never from what the tests print, and the program's JSON list of its tests
# is what every run is held to: each listed test that gets no result is named.
#
# A test that crashes, aborts, exits or hangs ends the process before
# GoogleTest writes its report. Only such a run is read from its text, from
# GoogleTest's own lines: the test started without a result is blamed, and
# the program is started again for the tests after it, so nothing hides
# behind a crash. One that ends so with no test running (an exit in a suite's
# set-up) fails the program itself, and the tests it cut off are named.
#
#   cmake -DPROGRAM=<test program> -DRESULTS=<folder> -P RunGTest.cmake
#     runs the program; prints each failed, crashed, hung or unrun test by
#     name and a line with the counts; writes the counts to
#     <folder>/<program name>.txt, its listing and last report beside them;
#     fails when any test did not pass or got no result, when the program
#     holds no test or every test it ran skipped, or when it ended badly with
#     no test to blame (a sanitizer's report at exit, a crash as it exits or
#     after listing its tests, a failure outside every test): an exit code
#     other than 0, or than GoogleTest's 1 after a failure its report holds,
#     or a sanitizer's report beside any code but 0. A skipped test is counted
#     apart and is no failure.
#   cmake -DRESULTS=<folder> -P RunGTest.cmake
#     prints the sum of the counts written there (after a whole CTest run).
#   Either with -DSUITE=<tests/suite.cmake>: a skipped or disabled test the
#     suite's list does not allow fails its program by name, and the sum
#     fails naming each program of the suite's list that left no counts (one
#     no longer built, registered or run).
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED RESULTS)
  message(FATAL_ERROR "RunGTest.cmake needs -DRESULTS=<folder>")
endif()

# The names before the "|why" of the suite's allowed skips and disabled tests.
set(allowed_skips "")
set(allowed_disabled "")
if(DEFINED SUITE)
  include("${SUITE}")
  list(TRANSFORM MW_SUITE_ALLOWED_SKIPS REPLACE "[|].*$" "" OUTPUT_VARIABLE allowed_skips)
  list(TRANSFORM MW_SUITE_ALLOWED_DISABLED REPLACE "[|].*$" "" OUTPUT_VARIABLE allowed_disabled)
endif()

if(NOT DEFINED PROGRAM)
  file(GLOB counts "${RESULTS}/*.txt")
  set(programs 0)
  set(kinds ran passed skipped failed itself unrun)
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
  message("GoogleTest: ${total_ran} tests ran in ${programs} programs: ${total_passed} passed, "
          "${total_skipped} skipped, ${total_failed} failed${unrun}${themselves}")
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

# Sets `out` to the tests of a GoogleTest JSON document, the listing or a
# run's report, each "<outcome> Suite.Name" in GoogleTest's order: OK,
# FAILED, SKIPPED or NOTRUN (disabled) in a report, status-NOTFOUND in the
# listing. Leaves `out` unset when there is no document or it cannot be read.
function(read_tests file out)
  unset(${out} PARENT_SCOPE)
  if(NOT EXISTS "${file}")
    return()
  endif()
  file(READ "${file}" json)
  # This GoogleTest leaves out the comma before the entry it adds for a
  # failure outside every test (an environment's set-up or tear-down).
  string(REPLACE "}    {\n      \"name\": \"NonTestSuiteFailure\"" "},{\"name\": \"NonTestSuiteFailure\"" json
                 "${json}")
  string(JSON suites ERROR_VARIABLE error LENGTH "${json}" testsuites)
  if(error)
    return()
  endif()
  set(tests "")
  set(i 0)
  while(i LESS suites)
    # Each suite taken out whole first: every string(JSON) reads all it is given.
    string(JSON suite GET "${json}" testsuites ${i})
    string(JSON suite_name GET "${suite}" name)
    string(JSON count LENGTH "${suite}" testsuite)
    set(j 0)
    while(j LESS count)
      string(JSON test GET "${suite}" testsuite ${j})
      string(JSON test_name GET "${test}" name)
      # A key the listing's entries lack reads as <key>-NOTFOUND.
      string(JSON failed ERROR_VARIABLE absent LENGTH "${test}" failures)
      string(JSON status ERROR_VARIABLE absent GET "${test}" status)
      string(JSON result ERROR_VARIABLE absent GET "${test}" result)
      if(failed)
        set(status FAILED)
      elseif(result STREQUAL "SKIPPED")
        set(status SKIPPED)
      elseif(status STREQUAL "RUN")
        set(status OK)
      endif()
      list(APPEND tests "${status} ${suite_name}.${test_name}")
      math(EXPR j "${j} + 1")
    endwhile()
    math(EXPR i "${i} + 1")
  endwhile()
  set(${out} "${tests}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${RESULTS}")
set(listing "${RESULTS}/${name}.list.json")
set(report "${RESULTS}/${name}.json")

set(expected "")  # every test a run must give a result, in the program's order
set(disabled "")  # every test listed disabled
set(itself "")    # why the program failed with no test to blame, if it did
file(REMOVE "${listing}")
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_output=json:${listing}"
  OUTPUT_VARIABLE output ERROR_VARIABLE output
  RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
read_tests("${listing}" listed)
if(NOT code EQUAL 0)
  message("${output}")
endif()
# A program that wrote its listing and then ended badly (a static destructor
# that crashes, a sanitizer's report at exit) still has its tests run and
# named: the program fails itself beside them. One that wrote none has
# nothing to run.
if(NOT DEFINED listed)
  list(APPEND itself "${code} as it listed its tests")
elseif(NOT code EQUAL 0)
  list(APPEND itself "${code} after listing its tests")
endif()
foreach(entry IN LISTS listed)
  string(REGEX REPLACE "^[^ ]+ " "" test "${entry}")
  # GoogleTest lists a disabled test but never runs it.
  if(test MATCHES "(^|[./])DISABLED_")
    list(APPEND disabled "${test}")
  else()
    list(APPEND expected "${test}")
  endif()
endforeach()

set(finished "")  # every test with a result, as a gtest filter list
set(failures "")  # "name (why)" of each test that did not pass
set(passed 0)
set(skipped 0)
# Gives `test` its result: OK, SKIPPED, FAILED, or how the process ended.
macro(record test outcome)
  set("result_${test}" "${outcome}")
  list(APPEND finished "${test}")
  if("${outcome}" STREQUAL "OK")
    math(EXPR passed "${passed} + 1")
  elseif("${outcome}" STREQUAL "SKIPPED")
    math(EXPR skipped "${skipped} + 1")
  elseif("${outcome}" STREQUAL "FAILED")
    list(APPEND failures "${test} (failed)")
  else()
    list(APPEND failures "${test} (${outcome})")
  endif()
endmacro()

set(filter "*")
while(DEFINED listed)
  file(REMOVE "${report}")
  execute_process(
    COMMAND "${PROGRAM}" "--gtest_filter=${filter}" --gtest_color=no "--gtest_output=json:${report}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    RESULT_VARIABLE code TIMEOUT ${TIMEOUT})
  message("${output}")
  # A sanitizer ends the program with the same code 1 as GoogleTest after a
  # failure, so its report is looked for in the output: a leak found at exit
  # is the program's, whatever its tests did. A program that exits 0 was not
  # ended by one (a report there is a child process's).
  set(ending "${code}")
  if(NOT code EQUAL 0)
    set(sanitizer "")
    if(output MATCHES "==[0-9]+==ERROR: ([A-Za-z]+Sanitizer: [^\n]*)")
      string(REGEX REPLACE " (on|at|in) .*$" "" sanitizer "${CMAKE_MATCH_1}")
    elseif(output MATCHES ":[0-9]+:[0-9]+: runtime error: ([A-Za-z -]*[A-Za-z])")
      set(sanitizer "runtime error: ${CMAKE_MATCH_1}")
    elseif(output MATCHES "SUMMARY: ([A-Za-z]+Sanitizer: [A-Za-z -]*[A-Za-z])")
      set(sanitizer "${CMAKE_MATCH_1}")
    endif()
    string(REGEX REPLACE "[^A-Za-z0-9 :'_-]" "?" sanitizer "${sanitizer}")
    if(NOT sanitizer STREQUAL "")
      string(APPEND ending ", ${sanitizer}")
    endif()
  endif()

  read_tests("${report}" results)
  if(DEFINED results)
    set(failed_here FALSE)
    foreach(entry IN LISTS results)
      string(REGEX MATCH "^([A-Z]+) (.*)$" entry "${entry}")
      set(outcome "${CMAKE_MATCH_1}")
      set(test "${CMAKE_MATCH_2}")
      if(outcome STREQUAL "FAILED")
        set(failed_here TRUE)
      endif()
      if(test IN_LIST expected)
        record("${test}" "${outcome}")
      elseif(outcome STREQUAL "FAILED")
        # GoogleTest's entry for a failure in no test: an environment's.
        list(APPEND itself "a failure outside every test")
      endif()
    endforeach()
    # GoogleTest exits 1 after a failure, and the failure is named already.
    # Any other way of ending badly came from outside the tests (a static
    # destructor, a sanitizer's report at exit): the program itself fails.
    if(NOT (ending STREQUAL "0" OR (ending STREQUAL "1" AND failed_here)))
      list(APPEND itself "${ending}")
    endif()
    break()
  endif()

  # No report: GoogleTest's own lines tell how far the run got. A result line
  # counts only right after its test's start line, so a line a test prints
  # for another is never counted; the test started without a result is the
  # one that ended the process (a crash, an abort, exit() or a hang).
  string(REGEX MATCHALL "\\[ +(RUN|OK|FAILED|SKIPPED) +\\] [A-Za-z0-9_/.<>]+" lines "${output}")
  set(running "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^\\[ +([A-Z]+) +\\] (.*)$" line "${line}")
    set(outcome "${CMAKE_MATCH_1}")
    set(test "${CMAKE_MATCH_2}")
    if(outcome STREQUAL "RUN")
      set(running "")
      if(test IN_LIST expected AND NOT DEFINED "result_${test}")
        set(running "${test}")
      endif()
    elseif(test STREQUAL running AND NOT running STREQUAL "")
      record("${test}" "${outcome}")
      set(running "")
    endif()
  endforeach()
  # With no test running, the process ended between tests (in a suite's
  # set-up or tear-down, even with exit code 0): the tests after it are left
  # without a result, and named.
  if(running STREQUAL "")
    list(APPEND itself "${ending}, ended between its tests")
    break()
  endif()
  message("${name}: ${running} ended the process (${ending}); running the tests after it")
  record("${running}" "${ending}")
  list(JOIN finished ":" skip)
  set(filter "-${skip}")
endwhile()

set(unrun 0)
foreach(test IN LISTS expected)
  if(NOT DEFINED "result_${test}")
    list(APPEND failures "${test} (no result)")
    math(EXPR unrun "${unrun} + 1")
  endif()
endforeach()
list(LENGTH finished ran)
if(ran GREATER 0 AND skipped EQUAL ran)
  list(APPEND itself "every test skipped")
elseif(expected STREQUAL "" AND itself STREQUAL "")
  list(APPEND itself "it holds no test to run")
endif()
# Held to the suite's list: a skip or a disabled test it does not allow.
if(DEFINED SUITE)
  foreach(test IN LISTS finished)
    if("${result_${test}}" STREQUAL "SKIPPED" AND NOT test IN_LIST allowed_skips)
      list(APPEND failures "${test} (skipped, which tests/suite.cmake does not allow)")
    endif()
  endforeach()
  foreach(test IN LISTS disabled)
    if(NOT test IN_LIST allowed_disabled)
      list(APPEND failures "${test} (disabled, which tests/suite.cmake does not allow)")
    endif()
  endforeach()
endif()

math(EXPR failed "${ran} - ${passed} - ${skipped}")
set(summary "${name}: ${ran} tests ran: ${passed} passed, ${skipped} skipped, ${failed} did not pass")
if(unrun GREATER 0)
  list(LENGTH expected count)
  string(APPEND summary "; ${unrun} of its ${count} tests had no result")
endif()
set(itself_failed 0)
if(NOT itself STREQUAL "")
  set(itself_failed 1)
  list(JOIN itself ", " itself)
  list(APPEND failures "${name} itself (${itself})")
  string(APPEND summary "; the program itself did not pass (${itself})")
endif()
file(WRITE "${RESULTS}/${name}.txt" "${ran}\n${passed}\n${skipped}\n${failed}\n${itself_failed}\n${unrun}\n")
foreach(failure IN LISTS failures)
  message("NOT PASSED: ${failure}")
endforeach()
message("${summary}")
if(NOT failures STREQUAL "")
  list(LENGTH failures count)
  message(FATAL_ERROR "${name} did not pass: ${count} NOT PASSED above")
endif()

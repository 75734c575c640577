# Runs RunGTest.cmake on the probe program and checks what it reports: each
# test that did not pass named with how it ended, the test after the abort and
# the exit still run, the counts written and added up, and a failing result.
#   cmake -DRUNNER=<RunGTest.cmake> -DPROBE=<runner_probe> -DRESULTS=<folder> -P check_runner.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${RESULTS}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${PROBE}" "-DRESULTS=${RESULTS}" -P "${RUNNER}"
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE code)
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DRESULTS=${RESULTS}" -P "${RUNNER}"
  OUTPUT_VARIABLE total ERROR_VARIABLE total)

set(problems "")
if(code EQUAL 0)
  list(APPEND problems "the run passed although tests failed")
endif()
foreach(expected IN ITEMS
    "NOT PASSED: Probe.Fails (failed)"
    "NOT PASSED: Probe.Aborts ("
    "NOT PASSED: Probe.Exits ("
    "[       OK ] Probe.RunsAfterTheOthers"
    "runner_probe: 5 tests ran: 2 passed, 3 did not pass")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND problems "no \"${expected}\"")
  endif()
endforeach()
string(FIND "${output}" "NOT PASSED: Probe.Passes" at)
if(NOT at EQUAL -1)
  list(APPEND problems "a passing test reported as not passed")
endif()
string(FIND "${total}" "GoogleTest: 5 tests ran in 1 programs: 2 passed, 3 failed" at)
if(at EQUAL -1)
  list(APPEND problems "the sum reads: ${total}")
endif()

if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "the test runner's report is wrong:\n  ${listed}\nits output:\n${output}")
endif()
message("the test runner named every test that did not pass and ran the rest")

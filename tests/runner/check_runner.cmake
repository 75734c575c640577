# Runs RunGTest.cmake on each probe program and checks what it reports: each
# test that did not pass named with how it ended, a failing parameterised or
# typed row and GoogleTest's own test for a suite never instantiated as failed
# tests, the test after the abort, the exit and the hang still run (a hang
# ended by the test main's watchdog, which names it), each listed test that
# got no result named, each program that ends badly with no test to blame
# named itself (with the sanitizer's report, also beside a failed test; one
# that crashes as it exits, also as it lists its tests, with its tests still
# run; one that ends between its tests without its report), a program all of
# whose tests skip, that has no test to run or that is not there failed, a
# skipped test counted apart and no failure, result lines a test prints for
# others counted for none, the suite's list of allowed skips and disabled
# tests held, the counts written and added up, and whether each run passed.
# Then configures a project whose test folder is gone, which must stop naming
# its program.
#   cmake -DRUNNER=<RunGTest.cmake> -DPROBES=<folder of the probes> -DRESULTS=<folder>
#         -DGENERATOR=<CMake generator> -P check_runner.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${RESULTS}")
set(problems "")
set(outputs "")

# check(<probe> PASSES|FAILS <text the runner's output must hold>... [WITHOUT <text it must not>...])
function(check probe verdict)
  # start_limit, when set, is the runner's limit for one start of the probe;
  # suite, when set, the suite's list the probe is held to.
  set(limit "")
  if(DEFINED start_limit)
    set(limit "-DTIMEOUT=${start_limit}")
  endif()
  if(DEFINED suite)
    list(APPEND limit "-DSUITE=${suite}")
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=${PROBES}/${probe}" "-DRESULTS=${RESULTS}" ${limit} -P "${RUNNER}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE code)
  if(verdict STREQUAL "FAILS" AND code EQUAL 0)
    string(APPEND problems "\n  ${probe}: the run passed")
  elseif(verdict STREQUAL "PASSES" AND NOT code EQUAL 0)
    string(APPEND problems "\n  ${probe}: the run failed")
  endif()
  # Each text by its own argument: ARGN would split one at its ";".
  set(present TRUE)
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 2 ${last})
    set(text "${ARGV${index}}")
    if(text STREQUAL "WITHOUT")
      set(present FALSE)
      continue()
    endif()
    string(FIND "${output}" "${text}" at)
    if(present AND at EQUAL -1)
      string(APPEND problems "\n  ${probe}: no \"${text}\"")
    elseif(NOT present AND NOT at EQUAL -1)
      string(APPEND problems "\n  ${probe}: a wrong \"${text}\"")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
  set(outputs "${outputs}\n--- ${probe}:\n${output}" PARENT_SCOPE)
endfunction()

check(runner_probe FAILS
  "NOT PASSED: Probe.Fails (failed)"
  "NOT PASSED: Probe.Aborts ("
  "NOT PASSED: Probe.Exits (0)"
  "[       OK ] Probe.RunsAfterTheOthers"
  "runner_probe: 5 tests ran: 2 passed, 0 skipped, 3 did not pass")
# GoogleTest's exit code 1 after a failed test is that test's alone.
check(runner_failed_test_probe FAILS
  "NOT PASSED: FailedTestProbe.Fails (failed)"
  "runner_failed_test_probe: 2 tests ran: 1 passed, 0 skipped, 1 did not pass")
# A failing row ends nothing: the process goes on to the test after the rows.
check(runner_parameterised_probe FAILS
  "NOT PASSED: Rows/RowProbe.IsNotTheBadRow/1 (failed)"
  "NOT PASSED: TypedProbe/1.IsFourBytes (failed)"
  "[       OK ] AfterTheRows.Passes"
  "runner_parameterised_probe: 6 tests ran: 4 passed, 0 skipped, 2 did not pass"
  WITHOUT "ended the process" "(no result)" "NOT PASSED: runner_parameterised_probe itself"
          "NOT PASSED: Rows/RowProbe.IsNotTheBadRow/0" "NOT PASSED: TypedProbe/0.IsFourBytes")
# Every test passes, but the program ends badly after them.
check(runner_leak_probe FAILS
  "ERROR: LeakSanitizer: detected memory leaks"
  "NOT PASSED: runner_leak_probe itself (1, LeakSanitizer: detected memory leaks)"
  "runner_leak_probe: 1 tests ran: 1 passed, 0 skipped, 0 did not pass; "
  "the program itself did not pass (1, LeakSanitizer: detected memory leaks)")
check(runner_use_after_free_probe FAILS
  "ERROR: AddressSanitizer: heap-use-after-free"
  "NOT PASSED: runner_use_after_free_probe itself (1, AddressSanitizer: heap-use-after-free)"
  "runner_use_after_free_probe: 1 tests ran: 1 passed, 0 skipped, 0 did not pass; "
  "the program itself did not pass (1, AddressSanitizer: heap-use-after-free)")
check(runner_overflow_probe FAILS
  "runtime error: signed integer overflow"
  "NOT PASSED: runner_overflow_probe itself (1, runtime error: signed integer overflow)"
  "runner_overflow_probe: 1 tests ran: 1 passed, 0 skipped, 0 did not pass; "
  "the program itself did not pass (1, runtime error: signed integer overflow)")
# GoogleTest's report holds the tear-down's failure apart from every test.
check(runner_environment_tear_down_probe FAILS
  "the environment's tear-down fails on purpose"
  "NOT PASSED: runner_environment_tear_down_probe itself (a failure outside every test)"
  "runner_environment_tear_down_probe: 1 tests ran: 1 passed, 0 skipped, 0 did not pass; "
  "the program itself did not pass (a failure outside every test)")
# The suite's failed set-up skips its test: no test failed, yet the program did.
check(runner_suite_set_up_probe FAILS
  "the suite's set-up fails on purpose"
  "NOT PASSED: runner_suite_set_up_probe itself (1, every test skipped)"
  "runner_suite_set_up_probe: 1 tests ran: 0 passed, 1 skipped, 0 did not pass; "
  "the program itself did not pass (1, every test skipped)")
# The exit code 1 of a failed test does not hide the leak's report beside it.
check(runner_leak_beside_failure_probe FAILS
  "NOT PASSED: LeakBesideFailureProbe.Fails (failed)"
  "NOT PASSED: runner_leak_beside_failure_probe itself (1, LeakSanitizer: detected memory leaks)"
  "runner_leak_beside_failure_probe: 2 tests ran: 1 passed, 0 skipped, 1 did not pass; "
  "the program itself did not pass (1, LeakSanitizer: detected memory leaks)")
# Exit code 0, and every test that started has a result: the listing still
# holds two tests that never ran, and the program ended without its report.
check(runner_early_exit_probe FAILS
  "NOT PASSED: ExitsInItsSetUp.NeverRuns (no result)"
  "NOT PASSED: AfterTheExit.NeverRuns (no result)"
  "NOT PASSED: runner_early_exit_probe itself (0, ended between its tests)"
  "runner_early_exit_probe: 1 tests ran: 1 passed, 0 skipped, 0 did not pass; 2 of its 3 tests had no result"
  WITHOUT "NOT PASSED: BeforeTheExit.Passes")
check(runner_all_skip_probe FAILS
  "NOT PASSED: runner_all_skip_probe itself (every test skipped)"
  "runner_all_skip_probe: 2 tests ran: 0 passed, 2 skipped, 0 did not pass; "
  "the program itself did not pass (every test skipped)")
check(runner_skip_probe PASSES
  "runner_skip_probe: 2 tests ran: 1 passed, 1 skipped, 0 did not pass"
  WITHOUT "NOT PASSED" "[ RUN      ] SkipProbe.DISABLED_NeverRuns")
check(runner_no_test_probe FAILS
  "NOT PASSED: runner_no_test_probe itself (it holds no test to run)"
  "runner_no_test_probe: 0 tests ran: 0 passed, 0 skipped, 0 did not pass; "
  "the program itself did not pass (it holds no test to run)"
  WITHOUT "[ RUN      ] NoTestProbe.DISABLED_NeverRuns")
# Held to a suite's list, a skip or a disabled test it does not allow fails
# the program by name; one it allows does not.
file(WRITE "${RESULTS}/strict-suite.cmake" "set(MW_SUITE_ALLOWED_SKIPS)\nset(MW_SUITE_ALLOWED_DISABLED)\n")
file(WRITE "${RESULTS}/lenient-suite.cmake"
  "set(MW_SUITE_ALLOWED_SKIPS \"SkipProbe.Skips|on purpose\")\n"
  "set(MW_SUITE_ALLOWED_DISABLED \"SkipProbe.DISABLED_NeverRuns|on purpose\")\n")
# Result lines a test prints for other tests count for none of them, in the
# run read from its report and in the one that aborted without it.
check(runner_ghost_probe FAILS
  "NOT PASSED: GhostProbe.PrintsOthersResultsThenAborts ("
  "NOT PASSED: GhostProbe.Fails (failed)"
  "runner_ghost_probe: 4 tests ran: 2 passed, 0 skipped, 2 did not pass"
  WITHOUT "NOT PASSED: GhostProbe.NeverListed" "NOT PASSED: GhostProbe.Passes" "NOT PASSED: GhostProbe.PrintsOthersResults ("
          "NOT PASSED: runner_ghost_probe itself" "(no result)")
set(suite "${RESULTS}/strict-suite.cmake")
check(runner_skip_probe FAILS
  "NOT PASSED: SkipProbe.Skips (skipped, which tests/suite.cmake does not allow)"
  "NOT PASSED: SkipProbe.DISABLED_NeverRuns (disabled, which tests/suite.cmake does not allow)"
  "runner_skip_probe: 2 tests ran: 1 passed, 1 skipped, 0 did not pass")
set(suite "${RESULTS}/lenient-suite.cmake")
check(runner_skip_probe PASSES
  "runner_skip_probe: 2 tests ran: 1 passed, 1 skipped, 0 did not pass"
  WITHOUT "NOT PASSED")
unset(suite)
# GoogleTest's own test for a parameterised suite that was never
# instantiated, brackets and all, counted as GoogleTest reports it.
check(runner_uninstantiated_probe FAILS
  "NOT PASSED: GoogleTestVerification.UninstantiatedParameterizedTestSuite<NeverInstantiated> (failed)"
  "runner_uninstantiated_probe: 2 tests ran: 1 passed, 0 skipped, 1 did not pass"
  WITHOUT "ended the process" "(no result)" "NOT PASSED: runner_uninstantiated_probe itself")
# A crash at exit after the listing is printed: the tests still run and are
# named, and the program fails itself for the listing's end and the run's.
check(runner_exit_crash_probe FAILS
  "NOT PASSED: ExitCrashProbe.Fails (failed)"
  "NOT PASSED: runner_exit_crash_probe itself (Subprocess aborted after listing its tests, Subprocess aborted)"
  "runner_exit_crash_probe: 2 tests ran: 1 passed, 0 skipped, 1 did not pass; the program itself did not pass ("
  WITHOUT "as it listed its tests" "ended the process" "(no result)")
# A test that hangs, the watchdog's bound cut to 2 s: the watchdog names it
# and aborts, and the runner runs the test after it in a start that exits as
# a passing program does. A watchdog that never fires leaves the probe to the
# runner's limit for a start, cut to five minutes, and no line of its own.
set(ENV{MW_TEST_HANG_SECONDS} 2)
set(start_limit 300)
check(runner_hang_probe FAILS
  "HangProbe.Hangs has run longer than 2 s (MW_TEST_HANG_SECONDS): it hangs, and the process is aborted"
  "runner_hang_probe: HangProbe.Hangs ended the process (Subprocess aborted); running the tests after it"
  "[       OK ] HangProbe.RunsAfterTheHang"
  "runner_hang_probe: 3 tests ran: 2 passed, 0 skipped, 1 did not pass"
  WITHOUT "NOT PASSED: runner_hang_probe itself" "(no result)" "PassesBeforeTheHang has run"
          "RunsAfterTheHang has run")
unset(start_limit)
unset(ENV{MW_TEST_HANG_SECONDS})
# A test program that was never built.
check(runner_missing_probe FAILS
  "NOT PASSED: runner_missing_probe itself ("
  "as it listed its tests)")

# Neither a failed test nor a passing one is blamed on the program, nor a passing test on anyone.
foreach(unexpected IN ITEMS "NOT PASSED: runner_probe itself" "NOT PASSED: runner_failed_test_probe itself"
                            "NOT PASSED: runner_skip_probe" "NOT PASSED: FailedTestProbe.Passes"
                            "NOT PASSED: Probe.Passes" "NOT PASSED: Probe.RunsAfterTheOthers"
                            "NOT PASSED: LeakBesideFailureProbe.PassesButLosesItsBlock")
  string(FIND "${outputs}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "\n  a wrong \"${unexpected}\"")
  endif()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DRESULTS=${RESULTS}" -P "${RUNNER}"
  OUTPUT_VARIABLE total ERROR_VARIABLE total)
string(FIND "${total}"
  "GoogleTest: 36 tests ran in 18 programs: 20 passed, 4 skipped, 12 failed; 2 listed tests had no result; 11 programs themselves failed" at)
if(at EQUAL -1)
  string(APPEND problems "\n  the sum reads: ${total}")
endif()
# Held to a suite's list of programs, the sum fails naming one that left no
# counts, and names none that did.
file(WRITE "${RESULTS}/programs-suite.cmake" "set(MW_SUITE_PROGRAMS runner_probe runner_never_run_probe)\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DRESULTS=${RESULTS}" "-DSUITE=${RESULTS}/programs-suite.cmake" -P "${RUNNER}"
  OUTPUT_VARIABLE total ERROR_VARIABLE total RESULT_VARIABLE code)
string(FIND "${total}" "NOT PASSED: runner_never_run_probe: it left no counts" at)
if(code EQUAL 0 OR at EQUAL -1)
  string(APPEND problems "\n  a program that left no counts passed the sum: ${total}")
endif()
string(FIND "${total}" "NOT PASSED: runner_probe:" at)
if(NOT at EQUAL -1)
  string(APPEND problems "\n  a program that left its counts was named: ${total}")
endif()

# A test folder that is gone stops the configure, naming its program.
get_filename_component(cmake_folder "${RUNNER}" DIRECTORY)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/runner_lost_folder_probe" -B "${RESULTS}/lost-folder"
          -G "${GENERATOR}" "-DTARGETS=${cmake_folder}/Targets.cmake"
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE code)
string(APPEND outputs "\n--- runner_lost_folder_probe:\n${output}")
if(code EQUAL 0)
  string(APPEND problems "\n  runner_lost_folder_probe: the configure passed")
endif()
string(FIND "${output}" "test program test_lost_folder_probe: no test source in" at)
if(at EQUAL -1)
  string(APPEND problems "\n  runner_lost_folder_probe: the lost program is not named")
endif()

if(problems)
  message(FATAL_ERROR "the test runner's report is wrong:${problems}\nits output:${outputs}")
endif()
message("the test runner named every test and every program that did not pass, and ran the rest")

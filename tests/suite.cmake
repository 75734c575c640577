# What the suite holds, written down, so that a program that stops being
# built or registered, a test that starts skipping, or one disabled, fails the
# run by name instead of only changing a count (read by tests/CMakeLists.txt
# at configure time and by cmake/RunGTest.cmake as each program runs and as
# the counts are summed).

# Every test program of the suite.
set(MW_SUITE_PROGRAMS
  test_kit_foundation test_kit_net test_kit_ui test_kit_widgets
  test_mw_common test_mw_net test_mw_user test_mw_screen test_mw_app test_mw_home test_mw_invest
  test_mw_signin test_mw_funds test_mw_account test_mw_transfer test_mw_borrow test_mw_security
  test_mw_messages test_mw_info test_mw_calculator test_mw_news
  test_stand_in_server test_front_end)

# The suite's other CTest tests: the browser runs and the runner's own checks;
# and those the sanitizer build leaves out (they hold none of the client's code).
set(MW_SUITE_OTHER_TESTS front_end_e2e journeys_e2e gtest_runner)
set(MW_SUITE_UNSANITIZED_TESTS pictures format make_run)

# The tests that may skip, each "Suite.Name|why".
set(MW_SUITE_ALLOWED_SKIPS
  "OneRequestPerTap/OneRequestPerTapLostReplyTest.ALostReplyKeepsTheChangeShutUntilTheStateIsReadBack/_authorization_confirm|the escrow authorisation's own page posts it from inside the web view: no request of the client's carries it"
  "HeapTrimmerTest.GivesBackWhatABurstOfSmallBlocksLeftFreeBetweenLiveOnes|in the sanitizer build the sanitizer's allocator, not glibc's heap, holds the blocks"
  "HeapLimitsTest.BusyThreadsShareTwoHeaps|in the sanitizer build the sanitizer's allocator, not glibc's heaps, serves the threads")

# The tests that may be disabled, each "Suite.Name|why": none.
set(MW_SUITE_ALLOWED_DISABLED)

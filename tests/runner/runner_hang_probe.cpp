// A program one of whose tests hangs: it waits for a promise nobody keeps.
// The test main's watchdog (tests/support/test_main.cpp) aborts the process
// once that test has run longer than its bound, which the check cuts to a
// few seconds, naming it; the runner starts the program again for the test
// after it, and that start, which nothing holds up, ends as a passing
// program does, its watchdog silent.
#include <gtest/gtest.h>

#include <future>

namespace runner_hang_probe {

TEST(HangProbe, PassesBeforeTheHang) {
    SUCCEED();
}

TEST(HangProbe, Hangs) {
    std::promise<void> never;
    never.get_future().wait();
}

TEST(HangProbe, RunsAfterTheHang) {
    SUCCEED();
}

}  // namespace runner_hang_probe

// A program for the runner's second run of a test that failed on the
// main-loop turn bound alone (cmake/RunGTest.cmake): one test holds the loop a
// second only the first time it runs (as a burst of other work on a busy
// machine would), and must pass once run again; one that also fails a check
// of its own is never run again, and fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/testing/reference_work.h"
#include "turn_stall.h"

namespace turn_probe {

// Beside the program: the runner's check removes it before each run.
std::filesystem::path ranOnce() {
    return std::filesystem::read_symlink("/proc/self/exe").string() + ".ran-once";
}

TEST(TurnOnceProbe, HeldOnlyOnItsFirstRun) {
    const bool first = !std::filesystem::exists(ranOnce());
    if (first) {
        std::ofstream(ranOnce()) << "held\n";
    } else {
        std::filesystem::remove(ranOnce());
    }
    const auto start = kit::testing::threadTime();
    turn([first] {
        if (first) std::this_thread::sleep_for(kStall);
    });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start)) << "a second asleep, the first time only";
}

TEST(TurnOnceProbe, HeldAndWrong) {
    const auto start = kit::testing::threadTime();
    turn([] { std::this_thread::sleep_for(kStall); });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start)) << "a second asleep";
    EXPECT_EQ(1 + 1, 3) << "a check of the test's own";
}

}  // namespace turn_probe

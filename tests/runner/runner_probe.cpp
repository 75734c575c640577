// A test program for the test runner itself (cmake/RunGTest.cmake): a test
// that passes, one that fails, one that takes the process down, one that ends
// it quietly, and one that only runs if the runner starts the program again.
#include <gtest/gtest.h>

#include <cstdlib>

namespace runner_probe {

TEST(Probe, Passes) {
    SUCCEED();
}

TEST(Probe, Fails) {
    EXPECT_EQ(1 + 1, 3);
}

TEST(Probe, Aborts) {
    std::abort();
}

TEST(Probe, Exits) {
    std::exit(0);
}

TEST(Probe, RunsAfterTheOthers) {
    SUCCEED();
}

}  // namespace runner_probe

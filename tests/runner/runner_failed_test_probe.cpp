// A program with a failed test and nothing else wrong: GoogleTest's exit code 1
// is that test's, and the runner must not blame the program for it as well.
#include <gtest/gtest.h>

namespace runner_failed_test_probe {

TEST(FailedTestProbe, Fails) {
    EXPECT_EQ(1 + 1, 3);
}

TEST(FailedTestProbe, Passes) {
    SUCCEED();
}

}  // namespace runner_failed_test_probe

// A program whose suite set-up fails: GoogleTest skips the suite's tests and
// exits 1 without a failed test.
#include <gtest/gtest.h>

namespace runner_suite_set_up_probe {

class SuiteSetUpProbe : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { FAIL() << "the suite's set-up fails on purpose"; }
};

TEST_F(SuiteSetUpProbe, NeverRuns) {
    SUCCEED();
}

}  // namespace runner_suite_set_up_probe

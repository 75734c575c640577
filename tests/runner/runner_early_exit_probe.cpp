// A program that ends quietly between its tests: a suite's set-up calls
// exit(0) halfway, after one test has passed and before the others start.
// Every test that started has a result and the exit code is 0, yet two of
// the three tests never ran.
#include <gtest/gtest.h>

#include <cstdlib>

namespace runner_early_exit_probe {

TEST(BeforeTheExit, Passes) {
    SUCCEED();
}

class ExitsInItsSetUp : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { std::exit(0); }
};

TEST_F(ExitsInItsSetUp, NeverRuns) {
    SUCCEED();
}

TEST(AfterTheExit, NeverRuns) {
    SUCCEED();
}

}  // namespace runner_early_exit_probe

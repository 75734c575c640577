// A program whose one test is disabled: it lists a test but has none to run,
// so it checked nothing and must not pass, although nothing in it failed.
#include <gtest/gtest.h>

namespace runner_no_test_probe {

TEST(NoTestProbe, DISABLED_NeverRuns) {
    FAIL() << "a disabled test ran";
}

}  // namespace runner_no_test_probe

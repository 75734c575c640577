// A program that must pass: one test passes and one skips itself, and a
// skipped test is counted apart but is no failure. A disabled test is listed
// by GoogleTest but never run, so it is no test without a result either.
#include <gtest/gtest.h>

namespace runner_skip_probe {

TEST(SkipProbe, Passes) {
    SUCCEED();
}

TEST(SkipProbe, Skips) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(SkipProbe, DISABLED_NeverRuns) {
    FAIL() << "a disabled test ran";
}

}  // namespace runner_skip_probe

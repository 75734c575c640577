// A program that must pass: one test passes and one skips itself, and a
// skipped test is counted apart but is no failure.
#include <gtest/gtest.h>

namespace runner_skip_probe {

TEST(SkipProbe, Passes) {
    SUCCEED();
}

TEST(SkipProbe, Skips) {
    GTEST_SKIP() << "skipped on purpose";
}

}  // namespace runner_skip_probe

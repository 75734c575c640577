// A program all of whose tests skip themselves: it checked nothing, so it
// must not pass although none of its tests failed.
#include <gtest/gtest.h>

namespace runner_all_skip_probe {

TEST(AllSkipProbe, SkipsOne) {
    GTEST_SKIP() << "skipped on purpose";
}

TEST(AllSkipProbe, SkipsTwo) {
    GTEST_SKIP() << "skipped on purpose";
}

}  // namespace runner_all_skip_probe

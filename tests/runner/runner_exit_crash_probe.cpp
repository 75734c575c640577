// A program that crashes as it exits: a static object's destructor aborts.
// Every start of it ends so, the one that lists its tests too, once the
// listing is printed. Its tests are still there to be run and named, one
// passing and one failing; the crash is the program's own.
#include <gtest/gtest.h>

#include <cstdlib>

namespace runner_exit_crash_probe {

struct AbortsAtExit {
    ~AbortsAtExit() { std::abort(); }
};
AbortsAtExit abortsAtExit;

TEST(ExitCrashProbe, Passes) {
    SUCCEED();
}

TEST(ExitCrashProbe, Fails) {
    EXPECT_EQ(1 + 1, 3);
}

}  // namespace runner_exit_crash_probe

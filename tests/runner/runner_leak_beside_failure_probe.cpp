// A program with a failed test and a leak (built with -fsanitize=address):
// LeakSanitizer ends it with the same exit code 1 as GoogleTest after a
// failed test, and the leak must be named beside the failure.
#include <gtest/gtest.h>

namespace runner_leak_beside_failure_probe {

// volatile, so that the allocation is not optimised away with the pointer.
int* volatile block = nullptr;

TEST(LeakBesideFailureProbe, Fails) {
    EXPECT_EQ(1 + 1, 3);
}

TEST(LeakBesideFailureProbe, PassesButLosesItsBlock) {
    block = new int[4];
    block = nullptr;
    SUCCEED();
}

}  // namespace runner_leak_beside_failure_probe

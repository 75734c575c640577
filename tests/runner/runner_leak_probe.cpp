// A program whose test passes but which leaks: LeakSanitizer reports it when
// the program exits, after every test has passed (built with -fsanitize=address).
#include <gtest/gtest.h>

namespace runner_leak_probe {

// volatile, so that the allocation is not optimised away with the pointer.
int* volatile block = nullptr;

TEST(LeakProbe, PassesButLosesItsBlock) {
    block = new int[4];
    block = nullptr;
    SUCCEED();
}

}  // namespace runner_leak_probe

// A program whose test passes but whose static destructor overflows a signed
// int: UndefinedBehaviorSanitizer stops the program as it exits (built with
// -fsanitize=undefined -fno-sanitize-recover=undefined).
#include <gtest/gtest.h>

#include <limits>

namespace runner_overflow_probe {

volatile int total = 0;
volatile int sink = 0;

struct CountsOneMoreAtExit {
    ~CountsOneMoreAtExit() { sink = total + 1; }
};
CountsOneMoreAtExit countsOneMoreAtExit;

TEST(OverflowProbe, PassesButLeavesTheTotalFull) {
    total = std::numeric_limits<int>::max();
    SUCCEED();
}

}  // namespace runner_overflow_probe

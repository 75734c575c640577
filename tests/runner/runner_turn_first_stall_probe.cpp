// A program for the main-loop turn bound (kit/testing/reference_work.h): a
// second of work in one turn, the first stall, and the first turn, of a fresh
// process. Its test must fail, naming the turn and how long it held the loop.
#include <gtest/gtest.h>

#include "kit/testing/reference_work.h"
#include "turn_stall.h"

namespace turn_probe {

TEST(TurnFirstStallProbe, ASecondOfWork) {
    const auto start = kit::testing::threadTime();
    turn([] { work(1); });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start)) << "a second of work, the process's first turn";
}

}  // namespace turn_probe

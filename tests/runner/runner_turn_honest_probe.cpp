// A program for the main-loop turn bound (kit/testing/reference_work.h) that
// must pass: honest turns of list work, and turns that wait longer than the
// bound for what is not the main thread's own: the background work the loop
// runs in order with its tasks under test, and the stand-in server's replies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "front-end/turn_bound.h"
#include "kit/testing/reference_work.h"
#include "turn_stall.h"

namespace turn_probe {

constexpr std::chrono::milliseconds kLongerThanTheBound{300};

TEST(TurnHonestProbe, ListWorkKeepsWithinTheBound) {
    frontend::testing::TurnBound bounds;
    for (int step = 1; step <= 3; ++step) {
        EXPECT_TRUE(bounds.step("honest step " + std::to_string(step),
                                [] { turn([] { (void)kit::testing::referenceWorkRun(); }); }));
    }
    const auto start = kit::testing::threadTime();
    turn([] { (void)kit::testing::referenceWorkRun(); });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start));
}

TEST(TurnHonestProbe, TheLoopsBackgroundWorkIsNotTheMainThreads) {
    kit::RunLoop::main().setBackgroundInline(true);
    const auto start = kit::testing::threadTime();
    turn([] {
        kit::RunLoop::main().dispatchGlobal([] { std::this_thread::sleep_for(kLongerThanTheBound); });
    });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start));
    kit::RunLoop::main().setBackgroundInline(false);
}

TEST(TurnHonestProbe, TheStandInsWorkIsNotTheClients) {
    frontend::testing::TurnBound bounds;
    EXPECT_TRUE(bounds.step("a reply the stand-in takes long over", [&] {
        turn([&] { bounds.outside([] { std::this_thread::sleep_for(kLongerThanTheBound); }); });
    }));
}

}  // namespace turn_probe

// A program for the main-loop turn bound (kit/testing/reference_work.h): a
// turn that holds the main loop a second, working after honest steps, asleep,
// or waiting for a lock a worker holds. Each test must fail, naming the turn
// and how long it held the loop; no honest step may fail.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "front-end/turn_bound.h"
#include "kit/testing/reference_work.h"
#include "turn_stall.h"

namespace turn_probe {

TEST(TurnStallProbe, ASecondOfWorkAfterHonestSteps) {
    frontend::testing::TurnBound bounds;
    // List work of the kind a screen does on a reply, as a sweep's steps do.
    for (int step = 1; step <= 3; ++step) {
        bounds.step("honest step " + std::to_string(step),
                    [] { turn([] { (void)kit::testing::referenceWorkRun(); }); });
    }
    bounds.step("a second of work after honest steps", [] { turn([] { work(1); }); });
}

TEST(TurnStallProbe, ASecondAsleep) {
    const auto start = kit::testing::threadTime();
    turn([] { std::this_thread::sleep_for(kStall); });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start)) << "a second asleep";
}

TEST(TurnStallProbe, ASecondWaitingForALockAWorkerHolds) {
    std::mutex shared;
    std::thread worker;
    const auto start = kit::testing::threadTime();
    turn([&] {
        std::promise<void> holding;
        worker = std::thread([&] {
            const std::lock_guard lock(shared);
            holding.set_value();
            std::this_thread::sleep_for(kStall);
        });
        holding.get_future().wait();
        const std::lock_guard lock(shared);
    });
    EXPECT_TRUE(kit::testing::keptWithinTurnBound(start)) << "a second waiting for a lock a worker holds";
    worker.join();
}

}  // namespace turn_probe

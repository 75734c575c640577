// A program for the watch on every step a test takes as a person would
// (kit/testing/step_watch.h): a driver's tap whose action sleeps a second, a
// task of the main loop that works a second and a launch that waits a second
// each fail their test, naming the step, how long it held the loop and where
// the main thread waited; honest taps and tasks pass; a quarter of a second
// waiting for a lock a worker holds is judged as the worker's work (a busy
// machine slows it as it slows the main thread).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/step_watch.h"
#include "kit/ui/button.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "turn_stall.h"

namespace turn_probe {
namespace {

class StepProbe : public kit::testing::TestCase {
  protected:
    StepProbe() {
        button->setTitle("计算", kit::ControlState::Normal);
        button->addAction([this](kit::Control&) { action(); }, kit::ControlEvent::TouchUpInside);
        screen->view()->addSubview(button);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }

    std::function<void()> action = [] {};
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<kit::Button> button = kit::make<kit::Button>(kit::Rect(20, 100, 100, 44));
    kit::testing::Driver driver;
};

TEST_F(StepProbe, ATapWhoseActionSleepsASecond) {
    action = [] { std::this_thread::sleep_for(kStall); };
    EXPECT_TRUE(driver.tap(button));
}

TEST_F(StepProbe, ALoopTaskThatWorksASecond) {
    kit::RunLoop::main().dispatchAfter(1, [] { work(1); });
    advance(2);
}

TEST_F(StepProbe, ALaunchThatWaitsASecond) {
    const kit::testing::StepWatch::Step launch("the launch");
    std::this_thread::sleep_for(kStall);
}

TEST_F(StepProbe, HonestTapsAndTasks) {
    int taps = 0;
    action = [&] { ++taps; };
    for (int tap = 0; tap < 3; ++tap) {
        EXPECT_TRUE(driver.tap(button));
        kit::RunLoop::main().post([] { work(0.01); });
        drain();
    }
    EXPECT_EQ(taps, 3);
}

TEST_F(StepProbe, AWaitForAWorkersLockIsJudgedAsTheWorkersWork) {
    std::mutex shared;
    std::unique_lock held(shared);
    std::thread worker([held = std::move(held)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        held.unlock();
    });
    kit::testing::StepWatch::Step step("a wait for a worker's lock");
    { const std::lock_guard lock(shared); }
    const auto turn = step.end();
    worker.join();
    ASSERT_TRUE(turn.has_value());
    EXPECT_NE(turn->account.find(" ms working, 0 ms waiting"), std::string::npos) << turn->account;
}

}  // namespace
}  // namespace turn_probe

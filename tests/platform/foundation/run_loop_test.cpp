#include "kit/foundation/run_loop.h"

#include <chrono>
#include <thread>

#include "kit/foundation/clock.h"
#include "kit/testing/aside.h"
#include "kit/testing/environment.h"

namespace run_loop_test {
namespace {

using kit::RunLoop;
using kit::Timer;
using kit::TimerSource;

// Records what ran and at which clock time, relative to the test's start.
class RunLoopTest : public kit::testing::TestCase {
  protected:
    RunLoop& loop = RunLoop::main();
    double start = kit::Clock::current().now();
    std::vector<std::pair<std::string, double>> ran;

    std::function<void()> record(std::string name) {
        return
            [this, name = std::move(name)] { ran.emplace_back(name, kit::Clock::current().now() - start); };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : ran) out.push_back(entry.first);
        return out;
    }
    using Names = std::vector<std::string>;
};

template <class Loop>
concept RunsAsideForAnyone = requires {
    Loop::runAsideAndWait(std::function<void()>());
};

// Work run aside and waited for is left out of the turn bound, so only the
// tests may wait so: the application's code cannot reach it, and the tests'
// door counts every wait.
TEST_F(RunLoopTest, OnlyTheTestsRunWorkAsideAndEveryWaitIsCounted) {
    EXPECT_FALSE(RunsAsideForAnyone<RunLoop>) << "the run loop lets anyone wait uncounted";
    const double before = kit::testing::Aside::waitSeconds();
    std::thread::id ranOn;
    kit::testing::Aside::runAndWait([&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_GE(kit::testing::Aside::waitSeconds(), before);
}

TEST_F(RunLoopTest, DelayedCallsRunInDueOrderWithTheClockAtTheirDueTime) {
    loop.dispatchAfter(2.0, record("two"));
    loop.dispatchAfter(0.5, record("half"));
    loop.dispatchAfter(2.0, record("two again"));  // same time: in the order scheduled
    loop.dispatchAfter(-1.0, record("negative"));  // as soon as possible
    loop.dispatchAfter(5.0, record("five"));

    EXPECT_TRUE(ran.empty());  // nothing runs until the test lets it
    advance(2.0);
    EXPECT_EQ(names(), (Names{"negative", "half", "two", "two again"}));
    EXPECT_EQ(ran[1].second, 0.5);
    EXPECT_EQ(ran[2].second, 2.0);
    EXPECT_EQ(kit::Clock::current().now() - start, 2.0);
    EXPECT_EQ(loop.nextDueIn(), 3.0);

    advance(2.999);
    EXPECT_EQ(ran.size(), 4u);
    advance(0.001);
    EXPECT_EQ(names().back(), "five");
    EXPECT_EQ(loop.pendingCount(), 0u);
    EXPECT_LT(loop.nextDueIn(), 0);
}

TEST_F(RunLoopTest, CallsScheduledWhileAdvancingRunInTheSameAdvanceWhenDue) {
    loop.dispatchAfter(1.0, [this] {
        record("outer")();
        loop.dispatchAfter(0.0, record("now"));
        loop.dispatchAfter(1.0, record("later"));
        loop.dispatchAfter(5.0, record("beyond"));
    });
    advance(3.0);
    EXPECT_EQ(names(), (Names{"outer", "now", "later"}));
    EXPECT_EQ(ran[1].second, 1.0);
    EXPECT_EQ(ran[2].second, 2.0);
}

TEST_F(RunLoopTest, PerformAfterReplacesThePendingCallOfTheSameTargetAndKey) {
    int a = 0;
    int b = 0;
    loop.performAfter(&a, "scroll", 3.0, record("a scroll first"));
    loop.performAfter(&a, "scroll", 3.0, record("a scroll second"));
    loop.performAfter(&a, "other", 3.0, record("a other"));
    loop.performAfter(&b, "scroll", 3.0, record("b scroll"));
    advance(1.0);
    loop.performAfter(&a, "scroll", 3.0, record("a scroll third"));  // pushed back to t=4
    advance(2.0);
    EXPECT_EQ(names(), (Names{"a other", "b scroll"}));
    advance(1.0);
    EXPECT_EQ(names().back(), "a scroll third");
    EXPECT_EQ(ran.back().second, 4.0);

    loop.performAfter(&a, "x", 1.0, record("a x"));
    loop.performAfter(&a, "y", 1.0, record("a y"));
    loop.performAfter(&b, "x", 1.0, record("b x"));
    const auto plain = loop.dispatchAfter(1.0, record("plain"));
    loop.cancelPrevious(&a);
    loop.cancelPrevious(&b, "x");
    loop.cancelPrevious(nullptr);  // never touches calls without a target
    advance(1.0);
    EXPECT_EQ(names().back(), "plain");
    EXPECT_EQ(ran.size(), 4u);
    loop.cancel(plain);  // cancelling a call that already ran is harmless
}

TEST_F(RunLoopTest, CancelledCallsReleaseWhatTheyHoldEvenIfThatCancelsMore) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    const auto other = loop.dispatchAfter(1.0, record("other"));
    // The capture's destructor cancels another call: must not deadlock.
    struct CancelOnDestroy {
        RunLoop::CallId id;
        std::shared_ptr<int> payload;
        ~CancelOnDestroy() {
            if (id != 0) RunLoop::main().cancel(id);
        }
    };
    auto guard = std::make_shared<CancelOnDestroy>(CancelOnDestroy{other, std::move(held)});
    const auto id = loop.dispatchAfter(1.0, [guard] {});
    guard.reset();
    loop.cancel(id);
    EXPECT_TRUE(watch.expired());
    advance(2.0);
    EXPECT_TRUE(ran.empty());
}

TEST_F(RunLoopTest, DrainRunsPostedTasksInOrderIncludingWhatTheyPost) {
    loop.post([this] {
        record("first")();
        loop.post([this] {
            record("posted by first")();
            loop.post(record("posted by that"));
        });
    });
    loop.post(record("second"));
    loop.dispatchAfter(0, record("due now"));
    EXPECT_EQ(drain(), 5);
    EXPECT_EQ(names(), (Names{"first", "second", "posted by first", "posted by that", "due now"}));
    EXPECT_EQ(drain(), 0);
}

// In order, and off the main thread as in the application: the loop waits
// for it and counts none of its time.
TEST_F(RunLoopTest, BackgroundWorkRunsInlineInOrderAndItsCompletionsAfterIt) {
    std::thread::id workThread;
    loop.dispatchGlobal([this, &workThread] {
        workThread = std::this_thread::get_id();
        record("work 1")();
        loop.post(record("completion 1"));
    });
    loop.dispatchGlobal(record("work 2"));
    EXPECT_TRUE(ran.empty());
    drain();
    EXPECT_EQ(names(), (Names{"work 1", "work 2", "completion 1"}));
    EXPECT_TRUE(loop.backgroundInline());
    EXPECT_NE(workThread, std::thread::id());
    EXPECT_NE(workThread, std::this_thread::get_id());
}

TEST_F(RunLoopTest, ResetDropsEverythingPending) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    loop.post([held] {});
    loop.dispatchAfter(1.0, [held = std::move(held)] {});
    loop.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, ARepeatingTimerFiresEachIntervalUntilInvalidated) {
    std::vector<double> ticks;
    auto timer =
        Timer::scheduled(1.5, true, [&](Timer&) { ticks.push_back(kit::Clock::current().now() - start); });
    std::weak_ptr<Timer> watch = timer;
    timer.reset();  // the loop keeps a scheduled timer alive
    advance(4.6);
    EXPECT_EQ(ticks, (std::vector<double>{1.5, 3.0, 4.5}));
    ASSERT_FALSE(watch.expired());
    watch.lock()->invalidate();
    advance(10);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_TRUE(watch.expired());  // and lets it go once invalidated
}

TEST_F(RunLoopTest, ATimerInvalidatedInItsOwnCallbackFiresOnceAndIsReleased) {
    int fired = 0;
    std::weak_ptr<Timer> watch = Timer::scheduled(1.0, true, [&](Timer& timer) {
        ++fired;
        timer.invalidate();
        EXPECT_FALSE(timer.isValid());
    });
    advance(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, AOneShotTimerFiresOnceAndBecomesInvalid) {
    int fired = 0;
    auto timer = Timer::scheduled(2.0, false, [&](Timer&) { ++fired; });
    advance(1.9);
    EXPECT_TRUE(timer->isValid());
    EXPECT_EQ(fired, 0);
    advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    timer->invalidate();  // harmless after firing
}

TEST_F(RunLoopTest, ATimerWithoutIntervalStillLetsTimeMove) {
    int fired = 0;
    auto timer = Timer::scheduled(0.0, true, [&](Timer&) { ++fired; });
    drain();  // returns: a zero interval must not keep the loop busy forever
    EXPECT_EQ(fired, 0);
    advance(0.01);
    EXPECT_GT(fired, 1);
    timer->invalidate();
}

TEST_F(RunLoopTest, TenthSecondTicksAllLandWithinTheSecondTheyFill) {
    int fired = 0;
    auto timer = Timer::scheduled(0.1, true, [&](Timer&) { ++fired; });
    advance(1.0);
    EXPECT_EQ(fired, 10);
    timer->invalidate();
}

TEST_F(RunLoopTest, ATimerSourceTicksEachIntervalFromResumeUntilCancel) {
    std::vector<double> ticks;
    TimerSource source;
    source.setEventHandler([&] { ticks.push_back(kit::Clock::current().now() - start); });
    advance(5);
    EXPECT_TRUE(ticks.empty());  // nothing before resume
    source.resume();
    source.resume();  // a second resume does not add a second lane of ticks
    EXPECT_TRUE(source.isRunning());
    advance(3);
    EXPECT_EQ(ticks, (std::vector<double>{6, 7, 8}));
    source.cancel();
    EXPECT_FALSE(source.isRunning());
    advance(3);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(RunLoopTest, ATimerSourceCanCancelItselfFromItsTickAndStopsWhenDestroyed) {
    int ticks = 0;
    TimerSource countdown;
    countdown.setEventHandler([&] {
        if (++ticks == 3) countdown.cancel();
    });
    countdown.resume();
    advance(10);
    EXPECT_EQ(ticks, 3);

    int scoped = 0;
    {
        TimerSource source;
        source.setEventHandler([&] { ++scoped; });
        source.resume();
        advance(1);
    }
    advance(5);
    EXPECT_EQ(scoped, 1);
}

// The application's loop on the real clock: it waits for work posted from
// other threads and for delayed calls, and ends with stop() from anywhere
// before its next task, including a stop() that came before it started.
TEST_F(RunLoopTest, RunWaitsForWorkUntilStoppedAndKeepsAStopThatCameEarly) {
    kit::Clock::setCurrent(std::make_shared<kit::RealClock>());
    const auto started = std::chrono::steady_clock::now();

    // Work from another thread, then a delayed call that stops the loop.
    std::thread poster([this] {
        loop.post([this] {
            ran.emplace_back("posted", 0);
            loop.dispatchAfter(0.01, [this] {
                ran.emplace_back("delayed", 0);
                loop.stop();
            });
        });
    });
    loop.run();
    poster.join();
    EXPECT_EQ(names(), (Names{"posted", "delayed"}));

    // A stop from another thread before run(): the next run returns before
    // running anything, and what was posted stays for the run after it.
    std::thread stopper([this] { loop.stop(); });
    stopper.join();
    loop.post([this] { ran.emplace_back("after the early stop", 0); });
    // Were the early stop lost, this would end the run, late.
    const RunLoop::CallId fallback = loop.dispatchAfter(5.0, [this] {
        ran.emplace_back("fallback", 0);
        loop.stop();
    });
    loop.run();
    EXPECT_EQ(names(), (Names{"posted", "delayed"}));
    loop.cancel(fallback);

    // That stop was taken up: the loop runs again until the next one. A stop
    // ends the run between tasks: what a reply posted behind the stopping
    // task is not run, and waits.
    loop.post([this] {
        loop.stop();
        loop.post([this] { ran.emplace_back("behind the stop", 0); });
    });
    loop.run();
    EXPECT_EQ(names().back(), "after the early stop");
    EXPECT_EQ(loop.pendingCount(), 1u);
    loop.dispatchAfter(0.01, [this] { loop.stop(); });
    loop.run();
    EXPECT_EQ(names().back(), "behind the stop");
    EXPECT_EQ(loop.pendingCount(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // A stop nobody ran is dropped with the rest of the loop's state.
    loop.stop();
    loop.reset();
    loop.dispatchAfter(0.01, [this] { ran.emplace_back("after reset", 0); });
    loop.dispatchAfter(0.02, [this] { loop.stop(); });
    loop.run();
    EXPECT_EQ(names().back(), "after reset");
}

// A screen's delayed step (a page leaving after its banner) runs while a
// test over real sockets waits for it, not when the wait gives up.
TEST_F(RunLoopTest, RunUntilRunsACallAsItFallsDueOnTheRealClock) {
    kit::Clock::setCurrent(std::make_shared<kit::RealClock>());
    const auto started = std::chrono::steady_clock::now();
    loop.dispatchAfter(0.02, record("delayed"));
    EXPECT_TRUE(loop.runUntil([this] { return !ran.empty(); }, 5.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // A call due only after the time-out stays pending, and the wait still ends on time.
    loop.dispatchAfter(60, record("late"));
    EXPECT_FALSE(loop.runUntil([this] { return ran.size() > 1; }, 0.02));
    EXPECT_EQ(names(), (Names{"delayed"}));
    EXPECT_EQ(loop.pendingCount(), 1u);
}

// A display redraws once the loop has run what was due: the observer sees
// each turn's work done, and an idle loop calls it no more.
TEST_F(RunLoopTest, TheTurnObserverRunsAfterEachTurnThatRanWork) {
    kit::Clock::setCurrent(std::make_shared<kit::RealClock>());
    std::vector<std::string> seen;
    loop.setTurnObserver([&] { seen.push_back(names().empty() ? "nothing" : names().back()); });
    std::thread poster([this] {
        loop.post([this] {
            ran.emplace_back("posted", 0);
            loop.post([this] { ran.emplace_back("posted by it", 0); });
            loop.dispatchAfter(0.05, [this] {
                ran.emplace_back("delayed", 0);
                loop.stop();
            });
        });
    });
    loop.run();
    poster.join();
    // The work a task posts belongs to the same turn; the delayed call is a turn of its own.
    EXPECT_EQ(seen, (Names{"posted by it", "delayed"}));

    // reset() removes the observer with the rest of the loop's state.
    loop.reset();
    loop.post([this] { loop.stop(); });
    loop.run();
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace run_loop_test

#include "main_thread_gate.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "kit/foundation/run_loop.h"
#include "kit/testing/environment.h"

namespace frontend {
namespace main_thread_gate_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class MainThreadGateTest : public kit::testing::TestCase {
  protected:
    kit::RunLoop& loop = kit::RunLoop::main();
};

// The work runs on the loop's thread, in the order posted, and its result or
// its exception comes back to the server thread that asked.
TEST_F(MainThreadGateTest, WorkRunsOnTheLoopAndItsResultComesBack) {
    MainThreadGate gate(loop, seconds(30));
    const auto loopThread = std::this_thread::get_id();
    auto asked = std::async(std::launch::async, [&] {
        const auto where = gate.call<std::thread::id>([] { return std::this_thread::get_id(); });
        const auto value = gate.call<int>([] { return 41 + 1; });
        std::string failure;
        try {
            gate.call<int>([]() -> int { throw std::runtime_error("screen threw"); });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        loop.post([] {});  // wakes the loop to see that this is done
        return std::make_tuple(where, value, failure);
    });
    ASSERT_TRUE(loop.runUntil([&] { return asked.wait_for(seconds(0)) == std::future_status::ready; }, 30));
    const auto [where, value, failure] = asked.get();
    EXPECT_EQ(where, loopThread);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(failure, "screen threw");
}

TEST_F(MainThreadGateTest, AGateThatGaveUpOrClosedRunsNothingLater) {
    int ran = 0;
    // Nobody runs the loop: the call gives up, and its work never runs.
    MainThreadGate impatient(loop, milliseconds(1));
    EXPECT_FALSE(impatient.call<int>([&] { return ++ran; }));
    drain();
    EXPECT_EQ(ran, 0);

    MainThreadGate gate(loop, seconds(30));
    auto waiting = std::async(std::launch::async, [&] { return gate.call<int>([&] { return ++ran; }); });
    // The work is posted but not run; closing lets the call go at once.
    while (loop.pendingCount() == 0) std::this_thread::yield();
    gate.close();
    EXPECT_FALSE(waiting.get());
    drain();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(gate.call<int>([&] { return ++ran; }));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

}  // namespace
}  // namespace main_thread_gate_test
}  // namespace frontend

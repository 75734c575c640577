#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/run_loop.h"

namespace frontend {
namespace blocking_calls_test {
namespace {

// Served to a page, the client lists in its state each blocking call made in
// a turn of its main loop, with the tally of its turns: the end-to-end runs
// fail on one, naming what the page did before it.
class BlockingCallsTest : public testing::FrontEndTest {
  protected:
    kit::Json published() {
        frontEnd.publishState();
        return kit::Json::parse(frontEnd.publisher().latest().state);
    }

    // The number the tally gives before `what` ("3 blocking calls on the
    // main loop"); fails the test when it gives none.
    static std::size_t tallied(const kit::Json& state, const std::string& what) {
        const std::string tally = state.value("turns", "");
        std::smatch found;
        if (!std::regex_search(tally, found, std::regex("(\\d+) " + what))) {
            ADD_FAILURE() << "no \"" << what << "\" in the tally: " << tally;
            return 0;
        }
        return std::stoul(found[1]);
    }

    FrontEnd frontEnd{kit::RunLoop::main()};
    kit::RunLoop& loop = kit::RunLoop::main();
};

TEST_F(BlockingCallsTest, EachBlockingCallOfATaskIsListedNamingItsCallerAndCounted) {
    // Not served: the tests' own report has them, and the state says nothing.
    const kit::Json unwatched = published();
    EXPECT_FALSE(unwatched.contains("blockingCalls"));
    EXPECT_FALSE(unwatched.contains("turns"));

    frontEnd.watchTurns();
    kit::Json state = published();
    EXPECT_EQ(state["blockingCalls"], kit::Json::array());
    const std::size_t before = tallied(state, "blocking calls? on the main loop");

    // Each task is a turn a person waits through; a sleep is a blocking call
    // however short it is.
    loop.post([] { kit::Clock::current().sleep(0); });
    loop.post([] {});
    loop.post([] { kit::Clock::current().sleep(0); });
    drain();
    state = published();
    ASSERT_EQ(state["blockingCalls"].size(), 2u) << state["blockingCalls"];
    for (std::size_t index = 0; index < 2; ++index) {
        const kit::Json& listed = state["blockingCalls"][index];
        EXPECT_EQ(listed["number"], index + 1);
        const std::string call = listed.value("call", "");
        EXPECT_NE(call.find("a blocking call on the main loop: a sleep"), std::string::npos) << call;
        EXPECT_NE(call.find("tests/front-end/blocking_calls_test.cpp:"), std::string::npos) << call;
    }
    EXPECT_EQ(tallied(state, "blocking calls? on the main loop"), before + 2);
}

TEST_F(BlockingCallsTest, PublishingIsATurnThatCountsTheStateItSends) {
    frontEnd.watchTurns();
    const std::size_t turns = kit::MainLoopTurn::turns();
    published();
    EXPECT_EQ(kit::MainLoopTurn::turns(), turns + 1);
    const std::size_t sent = frontEnd.publisher().latest().state.size();
    EXPECT_GE(kit::at(kit::MainLoopTurn::most(), kit::MainLoopTurn::Work::StateBytesSent), sent);

    // The next state's tally has the last one's turn in it.
    const kit::Json state = published();
    EXPECT_EQ(tallied(state, "turns?;"), turns + 1);
    EXPECT_GE(tallied(state, "bytes of state sent"), sent);
}

}  // namespace
}  // namespace blocking_calls_test
}  // namespace frontend

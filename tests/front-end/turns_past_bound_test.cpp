#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/run_loop.h"

namespace frontend {
namespace turns_past_bound_test {
namespace {

// Served to a page, the client holds every task of its main loop to the turn
// bound, as the tests hold theirs, and its published state lists each past
// it: the end-to-end runs fail on one, naming what the page did before it.
class TurnsPastBoundTest : public testing::FrontEndTest {
  protected:
    kit::Json published() {
        frontEnd.publishState();
        return kit::Json::parse(frontEnd.publisher().latest().state);
    }

    FrontEnd frontEnd{kit::RunLoop::main()};
};

TEST_F(TurnsPastBoundTest, TheStateListsEachTaskThatHeldTheLoopPastTheBound) {
    // Not served: the tests' own watch judges, and the state says nothing.
    EXPECT_FALSE(published().contains("turnsPastBound"));

    frontEnd.watchTurns();
    kit::RunLoop& loop = kit::RunLoop::main();
    loop.post([] {});
    drain();
    kit::Json state = published();
    EXPECT_EQ(state["turnsPastBound"], kit::Json::array());
    EXPECT_NE(state["turns"].get<std::string>().find("steps timed"), std::string::npos) << state["turns"];

    // A planted wait: a turn's waiting is not stretched by a busy machine,
    // so it is past the bound anywhere. A whole second, as the runner's own
    // probes plant: the sampler that sees the wait is itself kept off the
    // processors now and then on a loaded machine, and a third of a second
    // was once seen as less than the bound.
    loop.post([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
    loop.post([] {});
    drain();
    state = published();
    ASSERT_EQ(state["turnsPastBound"].size(), 1u) << state["turnsPastBound"];
    EXPECT_EQ(state["turnsPastBound"][0]["number"], 1);
    const std::string failure = state["turnsPastBound"][0]["failure"];
    EXPECT_NE(failure.find("the main loop was held"), std::string::npos) << failure;
    EXPECT_NE(failure.find("a task the main loop ran"), std::string::npos) << failure;
}

}  // namespace
}  // namespace turns_past_bound_test
}  // namespace frontend

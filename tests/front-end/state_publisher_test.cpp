#include "state_publisher.h"

#include <gtest/gtest.h>

#include <thread>

namespace frontend {
namespace state_publisher_test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(StatePublisher, ANewVersionOnlyForAChangedStateAndEveryTurnCounted) {
    StatePublisher publisher;
    EXPECT_EQ(publisher.latest().version, 0u);
    publisher.publish(R"({"a":1})");
    publisher.publish(R"({"a":1})");
    EXPECT_EQ(publisher.latest().version, 1u);
    EXPECT_EQ(publisher.turns(), 2u);
    publisher.publish(R"({"a":2})");
    EXPECT_EQ(publisher.latest().version, 2u);
    EXPECT_EQ(publisher.latest().state, R"({"a":2})");

    // A page that is behind gets the latest at once.
    EXPECT_EQ(publisher.waitNewer(0, seconds(30)).version, 2u);
    EXPECT_EQ(publisher.waitTurnAfter(2, seconds(30)), 2u);
}

TEST(StatePublisher, AWaiterWakesForAChangeFromTheLoopAndForClose) {
    StatePublisher publisher;
    publisher.publish("first");
    std::thread loop([&] {
        publisher.publish("first");  // a turn that changed nothing wakes nobody
        publisher.publish("second");
    });
    const auto snapshot = publisher.waitNewer(1, seconds(30));
    loop.join();
    EXPECT_EQ(snapshot.version, 2u);
    EXPECT_EQ(snapshot.state, "second");

    // Closing lets every wait go, however long it meant to be.
    std::thread closer([&] { publisher.close(); });
    const auto last = publisher.waitNewer(2, seconds(30));
    closer.join();
    EXPECT_EQ(last.version, 2u);
    EXPECT_EQ(publisher.waitTurnAfter(99, seconds(30)), 2u);
}

TEST(StatePublisher, AWaitWithNothingNewEndsWithTheTimeOut) {
    StatePublisher publisher;
    publisher.publish("only");
    EXPECT_EQ(publisher.waitNewer(1, milliseconds(1)).version, 1u);
}

}  // namespace
}  // namespace state_publisher_test
}  // namespace frontend

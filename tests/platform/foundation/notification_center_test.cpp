/*
 * Checks how the shared notification center delivers, removes and logs posts. The tests register
 * observers, post names and compare the outcome with exact values. Delivery is synchronous, so the
 * checks can directly follow post(). All the tests use the one defaultCenter(), and the log test
 * compares the whole log, so it needs an empty log at its start.
 */
#include "kit/foundation/notification_center.h"

#include "kit/testing/environment.h"

namespace notification_center_test {
namespace {

using kit::Notification;
using kit::NotificationCenter;

// Writes through a raw pointer into the fixture's list. The tests hold their observers in locals,
// which are gone before the fixture and its list.
struct Observer {
    std::string name;
    std::vector<std::string>* heard;
    void onNote(const Notification& note) { heard->push_back(name + ":" + note.name); }
};

class NotificationCenterTest : public kit::testing::TestCase {
  protected:
    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::vector<std::string> heard;

    std::shared_ptr<Observer> observer(const std::string& name) {
        return std::make_shared<Observer>(Observer{name, &heard});
    }
    // The caller must keep its shared_ptr: a registration does not keep the observer alive.
    void listen(const std::shared_ptr<Observer>& who, const std::string& name) {
        center.addObserver(who, name, &Observer::onNote);
    }
    using Names = std::vector<std::string>;
};

TEST_F(NotificationCenterTest, DeliversByNameInRegistrationOrder) {
    auto a = observer("a");
    auto b = observer("b");
    // b registers before a, though a was made first, so only registration order gives the expected
    // list.
    listen(b, "update");
    listen(a, "update");
    listen(a, "loginSuccess");
    center.post("update");
    center.post("exitSuccess");
    center.post("loginSuccess");
    EXPECT_EQ(heard, (Names{"b:update", "a:update", "a:loginSuccess"}));
}

TEST_F(NotificationCenterTest, ObjectAndUserInfoTravelWithTheNotification) {
    auto a = observer("a");
    std::string object;
    kit::Json info;
    center.addObserver(a, "update", [&](const Notification& note) {
        object = std::any_cast<std::string>(note.object);
        info = note.userInfo;
    });
    // The object is passed as a std::string because any_cast needs the exact type; a bare literal
    // would be stored as const char* and the cast would throw.
    center.post("update", std::string("alice"), kit::Json{{"k", 1}});
    EXPECT_EQ(object, "alice");
    EXPECT_EQ(info, (kit::Json{{"k", 1}}));
}

TEST_F(NotificationCenterTest, AGoneObserverIsSkippedAndForgotten) {
    auto a = observer("a");
    auto b = observer("b");
    listen(a, "update");
    listen(b, "update");
    int calls = 0;
    {
        auto temporary = observer("t");
        // The callback captures only the counter. Capturing the shared_ptr would keep the observer
        // alive past the block.
        center.addObserver(temporary, "update", [&](const Notification&) { ++calls; });
    }
    a.reset();
    center.post("update");
    EXPECT_EQ(heard, (Names{"b:update"}));
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, RemovalsDuringDeliveryAreHonouredAtOnce) {
    auto a = observer("a");
    auto b = observer("b");
    auto c = observer("c");
    center.addObserver(a, "update", [&](const Notification& note) {
        heard.push_back("a:" + note.name);
        center.removeObserver(c.get());  // c registered later: must not hear this one
        // Takes out the registration whose callback is running. The first post still goes on to b,
        // and the second reaches b alone.
        center.removeObserver(a.get(), "update");
    });
    listen(b, "update");
    listen(c, "update");
    center.post("update");
    center.post("update");
    EXPECT_EQ(heard, (Names{"a:update", "b:update", "b:update"}));
}

TEST_F(NotificationCenterTest, AnObserverAddedDuringDeliveryHearsOnlyLaterPosts) {
    auto a = observer("a");
    auto late = observer("late");
    center.addObserver(a, "update", [&](const Notification&) {
        // The list is empty only in the first callback, so "late" is registered once. The second
        // post then adds "a:update" and "late:update".
        if (heard.empty()) listen(late, "update");
        heard.push_back("a:update");
    });
    center.post("update");
    center.post("update");
    EXPECT_EQ(heard, (Names{"a:update", "a:update", "late:update"}));
}

TEST_F(NotificationCenterTest, RemovingByNameKeepsTheOtherNames) {
    auto a = observer("a");
    listen(a, "update");
    listen(a, "exitSuccess");
    center.removeObserver(a.get(), "update");
    center.post("update");
    center.post("exitSuccess");
    // Without a name, what is left of the observer goes too, so the last post adds nothing.
    center.removeObserver(a.get());
    center.post("exitSuccess");
    EXPECT_EQ(heard, (Names{"a:exitSuccess"}));
}

TEST_F(NotificationCenterTest, TheLogKeepsEveryPostInOrderIncludingNestedOnes) {
    auto a = observer("a");
    // The outer post is logged before its observers run, so "update" precedes the nested
    // "loginSuccess".
    center.addObserver(a, "update", [&](const Notification&) { center.post("loginSuccess"); });
    center.post("update", std::string("bob"));
    center.post("nobody listens");
    EXPECT_EQ(center.postedNames(), (Names{"update", "loginSuccess", "nobody listens"}));
    EXPECT_EQ(std::any_cast<std::string>(center.posted().front().object), "bob");
    center.clearLog();
    EXPECT_TRUE(center.posted().empty());
}

TEST_F(NotificationCenterTest, ResetDuringDeliveryStopsTheRemainingObservers) {
    auto a = observer("a");
    auto b = observer("b");
    center.addObserver(a, "update", [&](const Notification&) { center.reset(); });
    listen(b, "update");
    center.post("update");
    EXPECT_TRUE(heard.empty());
    // A second post shows that b's registration is gone, not just passed over during the first
    // delivery.
    center.post("update");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace notification_center_test

/*
 * Checks how a control stores target and action pairs and runs them for its events. Actions run in
 * the order they were added, a target is not kept alive by being registered, and touches are
 * translated into events that also drive the highlight. The tests share a log that recorders
 * append to, so its contents show which actions ran and in what order.
 */
#include "kit/ui/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/button.h"

namespace control_test {
namespace {

using kit::Button;
using kit::Control;
using kit::ControlEvent;

// A screen-like target that records which of its actions ran, in order.
struct Recorder : kit::Object {
    // The log is borrowed, not owned. It belongs to the fixture, which outlives the recorders the
    // tests create.
    explicit Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void plain() { log->push_back(name + ".plain"); }
    void withPointer(Button* sender) {
        log->push_back(name + ".pointer:" + (sender ? sender->currentTitle() : "null"));
    }
    void withShared(const std::shared_ptr<Button>& sender) {
        log->push_back(name + ".shared:" + sender->currentTitle());
    }
    // Taking the base Control shows that an action need not name the sender's exact type. Titles
    // are a button's matter, so this form logs the tag instead.
    void withReference(Control& sender) { log->push_back(name + ".ref:" + std::to_string(sender.tag)); }
    std::vector<std::string>* log;
    std::string name;
};

class ControlTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<Button> button = kit::make<Button>();
    std::vector<std::string> log;
};

TEST_F(ControlTest, ActionsRunInTheOrderAddedWithTheSenderInEachForm) {
    button->setTitle("OK", kit::ControlState::Normal);
    button->tag = 7;
    auto first = kit::make<Recorder>(&log, "first");
    auto second = kit::make<Recorder>(&log, "second");
    // The second recorder is registered first on purpose, so the log shows the order of adding and
    // not the order of creation.
    button->addTarget(second, &Recorder::withShared, ControlEvent::TouchUpInside);
    button->addTarget(first, &Recorder::plain, ControlEvent::TouchUpInside);
    button->addTarget(first, &Recorder::withPointer, ControlEvent::TouchUpInside);
    button->addTarget(second, &Recorder::withReference,
                      ControlEvent::TouchUpInside | ControlEvent::TouchDown);

    button->tap();

    // A tap sends TouchDown and then TouchUpInside. The reference action is registered for both,
    // so it opens the log alone and closes it again as the last one added.
    EXPECT_EQ(log, (std::vector<std::string>{"second.ref:7", "second.shared:OK", "first.plain",
                                             "first.pointer:OK", "second.ref:7"}));
}

TEST_F(ControlTest, ATargetThatIsGoneIsSkippedAndTheOthersStillRun) {
    auto kept = kit::make<Recorder>(&log, "kept");
    {
        auto gone = kit::make<Recorder>(&log, "gone");
        button->addTarget(gone, &Recorder::plain, ControlEvent::TouchUpInside);
        button->addTarget(kept, &Recorder::plain, ControlEvent::TouchUpInside);
    }
    // The inner scope has ended, so the first target is already destroyed. Its entry must be
    // skipped without stopping the one after it.
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(log, std::vector<std::string>{"kept.plain"});
    EXPECT_EQ(button->allTargets().size(), 1u);
}

TEST_F(ControlTest, AddingTheSamePairTwiceRunsItOnceAndRemovalIsPerEvent) {
    auto target = kit::make<Recorder>(&log, "t");
    button->addTarget(target, &Recorder::plain, ControlEvent::TouchUpInside);
    button->addTarget(target, &Recorder::plain, ControlEvent::TouchUpInside);
    button->addTarget(target, &Recorder::withPointer, ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    // The repeated pair counts once, while the same target with another method is a separate
    // entry: plain and withPointer make two.
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    button->removeTarget(target, &Recorder::withPointer, ControlEvent::TouchUpInside);
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(log, std::vector<std::string>{"t.plain"});

    log.clear();
    button->removeAllTargets();
    button->sendActionsForControlEvents(ControlEvent::AllEvents);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, TouchesFollowThePlatformSequence) {
    std::vector<std::string> events;
    // The name is copied into the returned action because that action outlives this call; the
    // event list is captured by reference so that all four write to the same one.
    auto record = [&](const char* name) { return [&events, name](Control&) { events.push_back(name); }; };
    button->addAction(record("down"), ControlEvent::TouchDown);
    button->addAction(record("upInside"), ControlEvent::TouchUpInside);
    button->addAction(record("upOutside"), ControlEvent::TouchUpOutside);
    button->addAction(record("exit"), ControlEvent::TouchDragExit);

    button->touchDown();
    EXPECT_TRUE(button->isHighlighted());
    button->touchDragExit();
    EXPECT_FALSE(button->isHighlighted());
    // The false means the finger lifts outside the control, so the upInside action stays silent.
    button->touchUp(false);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "upOutside"}));

    // A disabled control ignores touches entirely.
    events.clear();
    button->setEnabled(false);
    button->tap();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(button->state(), kit::ControlState::Disabled);
}

TEST_F(ControlTest, AnActionMayReleaseTheControlItIsRunningFrom) {
    // The extra level of pointer lets an action drop the button's last owner. Once the fixture's
    // own pointer is reset, only the holder keeps the button alive.
    auto holder = std::make_shared<std::shared_ptr<Button>>(button);
    std::weak_ptr<Button> weak = button;
    button.reset();
    int after = 0;
    (*holder)->addAction([holder](Control&) { holder->reset(); }, ControlEvent::TouchUpInside);
    (*holder)->addAction([&after](Control&) { ++after; }, ControlEvent::TouchUpInside);
    (*holder)->tap();
    // The second action still runs although the first released the button, so the control has to
    // stay alive until the whole send is over. The expired weak pointer then shows that nothing
    // holds it any longer.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace control_test

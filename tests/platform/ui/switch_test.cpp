/*
 * Flips a switch from code and by taps, and checks that a tap alone reaches the registered action.
 * A form object stands at the receiving end: it copies the state it reads from the sender and
 * counts the calls. The fixture puts the switch under a root view for the driver to tap, and some
 * tests call the touch entry points directly to play out a touch that is given up.
 */
#include "kit/ui/switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"

namespace switch_test {
namespace {

using kit::Rect;
using kit::Switch;

// The password form's switch: on hides the password.
struct PasswordForm : kit::Object {
    // Reads the state from the sender at the moment of the call, so the switch must have flipped
    // before it reports.
    void switchAction(Switch& sender) {
        secure = sender.isOn();
        ++reports;
    }
    bool secure = false;
    int reports = 0;
};

class SwitchTest : public kit::testing::TestCase {
  protected:
    void SetUp() override {
        root->addSubview(toggle);
        toggle->addTarget(form, &PasswordForm::switchAction, kit::ControlEvent::ValueChanged);
    }

    std::shared_ptr<kit::View> root = kit::make<kit::View>(Rect(0, 0, 375, 667));
    std::shared_ptr<Switch> toggle = kit::make<Switch>(Rect(295, 132, 30, 24));
    std::shared_ptr<PasswordForm> form = kit::make<PasswordForm>();
    kit::testing::Driver driver{root};
};

TEST_F(SwitchTest, OnlyAUsersTapReportsAndTheActionReadsTheNewState) {
    // The steps run in order on one switch, each starting from the state the last one left. The
    // report count is a running total: it stays at 2 through "off from code" and reaches 3 with
    // the last tap.
    struct Step {
        const char* name;
        enum { SetOn, SetOff, SetOnAnimated, Tap } action;
        bool on;
        int reports;
    };
    const Step steps[] = {
        {"starts off", Step::SetOff, false, 0},
        {"on from code", Step::SetOn, true, 0},
        {"on again from code", Step::SetOnAnimated, true, 0},
        {"tap turns off", Step::Tap, false, 1},
        {"tap turns on", Step::Tap, true, 2},
        {"off from code", Step::SetOff, false, 2},
        {"tap after code", Step::Tap, true, 3},
    };
    for (const auto& step : steps) {
        switch (step.action) {
            case Step::SetOn:
                toggle->setOn(true);
                break;
            case Step::SetOff:
                toggle->setOn(false);
                break;
            case Step::SetOnAnimated:
                toggle->setOn(true, true);
                break;
            case Step::Tap:
                EXPECT_TRUE(driver.tap(toggle)) << step.name;
                // Compared after taps only, because setting from code leaves the form behind:
                // after "on from code" the switch is on while secure is still false.
                EXPECT_EQ(form->secure, step.on) << step.name;
                break;
        }
        EXPECT_EQ(toggle->isOn(), step.on) << step.name;
        EXPECT_EQ(form->reports, step.reports) << step.name;
    }
}

TEST_F(SwitchTest, ARefusedOrAbandonedTouchLeavesItAlone) {
    toggle->setEnabled(false);
    EXPECT_FALSE(driver.tap(toggle));
    toggle->tap();  // the entry point ignores a disabled switch as well
    // Enabled again before it is hidden, so that the next refusal is due to hiding alone.
    toggle->setEnabled(true);
    toggle->hidden = true;
    EXPECT_FALSE(driver.tap(toggle));
    toggle->hidden = false;

    // A finger that slides off before lifting does not flip it.
    toggle->touchDown();
    toggle->touchDragExit();
    // The argument tells whether the finger lifted inside the control; here it did not.
    toggle->touchUp(false);
    toggle->touchDown();
    toggle->touchCancel();
    toggle->touchUp(true);  // nothing is being tracked any more
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(form->reports, 0);
}

TEST_F(SwitchTest, TheDumpShowsTheStateAndTint) {
    toggle->onTintColor = kit::Color::rgb(24, 177, 95);
    EXPECT_EQ(toggle->dump()["on"], false);
    ASSERT_TRUE(driver.tap(toggle));
    // Looked up by the class name used in dumps, which has to lead to the same switch that was
    // tapped.
    const kit::Json dump = driver.findByClass("UISwitch")->dump();
    EXPECT_EQ(dump["on"], true);
    // Colour parts are dumped as fractions of 255, followed by an alpha of 1.
    EXPECT_EQ(dump["onTintColor"], kit::Json::array({24 / 255.0, 177 / 255.0, 95 / 255.0, 1.0}));
}

}  // namespace
}  // namespace switch_test

/*
 * Checks the countdown that CodeCountdown runs on a button: start locks and dims it, each second
 * rewrites its title, and the last tick unlocks it under an end title. The tests move time with
 * kit::testing::advance, so they can stop one second short of the end and then step over it. They
 * also cover the styles of counting, the refusal of a second start, and what a countdown keeps
 * alive while it runs.
 */
#include "screen/code_countdown.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"

namespace mw {
namespace code_countdown_test {
namespace {

class CodeCountdownTest : public kit::testing::TestCase {
  protected:
    // gtest builds a new fixture for each test, so a countdown still running when a test ends sits
    // on a button no other test uses.
    std::shared_ptr<kit::Button> button = [] {
        auto made = kit::Button::withType(kit::ButtonType::Custom);
        made->setTitle("获取验证码", kit::ControlState::Normal);
        return made;
    }();
};

TEST_F(CodeCountdownTest, CountsDownFrom119AndWorksAgainAfter120Seconds) {
    ASSERT_TRUE(CodeCountdown::start(button));
    // The count is lowered before it is first shown, so 119 appears at once and the 120 seconds
    // run from 119 down to 0.
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "119秒");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 0.4);

    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "118秒");
    // 1 + 118 = 119 seconds in, the title reads 0 but the button stays locked for one more second:
    // zero is a shown step, not the end.
    kit::testing::advance(118);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "0秒");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_TRUE(CodeCountdown::isRunning(*button));

    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "重新获取");
    EXPECT_TRUE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 1.0);
    EXPECT_FALSE(CodeCountdown::isRunning(*button));

    // Nothing ticks afterwards, and a new code starts a new countdown.
    kit::testing::advance(5);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "重新获取");
    // Accepted because the first countdown has ended; while one runs on the button, start returns
    // false.
    ASSERT_TRUE(CodeCountdown::start(button));
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "119秒");
}

TEST_F(CodeCountdownTest, ASecondStartWhileOneRunsChangesNothing) {
    ASSERT_TRUE(CodeCountdown::start(button));
    kit::testing::advance(30);
    // The count stands at 119 - 30 = 89. Had the refused start reset it, the title would read 119
    // again.
    EXPECT_FALSE(CodeCountdown::start(button));
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "89秒");
    // One timer only: one second lowers the count by one.
    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "88秒");

    // Another button counts on its own.
    auto other = kit::Button::withType(kit::ButtonType::Custom);
    // Whether a countdown runs is a matter of each button, so the first one's does not block this
    // one.
    EXPECT_TRUE(CodeCountdown::start(other));
    EXPECT_EQ(other->titleForState(kit::ControlState::Normal), "119秒");
}

TEST_F(CodeCountdownTest, KeepsItsButtonGoingWhenEverythingElseLetsGo) {
    std::weak_ptr<kit::Button> weak = button;
    ASSERT_TRUE(CodeCountdown::start(button));
    // The test gives up its owning pointer here, so from now on the countdown is what keeps the
    // button alive.
    button.reset();
    ASSERT_FALSE(weak.expired());
    kit::testing::advance(119);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->titleForState(kit::ControlState::Normal), "0秒");
    // Ended: the countdown lets go of the button.
    kit::testing::advance(1);
    EXPECT_TRUE(weak.expired());
}

// The binding style shows the count before lowering it: the same 120 s, the
// seconds one higher on every tick.
TEST_F(CodeCountdownTest, TheShowFirstStyleReads120AtOnceAnd1Last) {
    ASSERT_TRUE(CodeCountdown::start(button, CodeCountdown::Style::ShowFirst));
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "120秒");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 0.4);
    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "119秒");
    // 119 seconds in, the title is at 1 where the other style reads 0. Zero is not shown here, as
    // the next tick sets the end title.
    kit::testing::advance(118);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "1秒");
    EXPECT_TRUE(CodeCountdown::isRunning(*button));
    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "重新获取");
    EXPECT_TRUE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 1.0);
    EXPECT_FALSE(CodeCountdown::isRunning(*button));
}

TEST_F(CodeCountdownTest, KeepsItsHolderUntilItEnds) {
    // The number held is irrelevant; the test watches the lifetime. Once the test drops its own
    // pointer, the countdown's copy is what keeps the object until the 120th second.
    auto holder = std::make_shared<int>(7);
    std::weak_ptr<int> weak = holder;
    ASSERT_TRUE(CodeCountdown::start(button, CodeCountdown::Style::ShowFirst, holder));
    holder.reset();
    kit::testing::advance(119);
    EXPECT_FALSE(weak.expired());
    kit::testing::advance(1);
    EXPECT_TRUE(weak.expired());
}

// The short style of the deal-password and second safe-phone screens: 30 s in
// two digits, then the title the screen names.
TEST_F(CodeCountdownTest, TheThirtySecondStyleCountsInTwoDigitsAndEndsOnTheGivenTitle) {
    ASSERT_TRUE(CodeCountdown::start(button, CodeCountdown::Style::ResendIn30, nullptr, "发送验证码"));
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "30秒后重新发送");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 0.4);
    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "29秒后重新发送");
    // 21 seconds in, 30 - 21 = 9 is padded to "09", so the title keeps its width in digits.
    kit::testing::advance(20);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "09秒后重新发送");
    kit::testing::advance(8);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "01秒后重新发送");
    EXPECT_FALSE(button->userInteractionEnabled);
    EXPECT_TRUE(CodeCountdown::isRunning(*button));
    kit::testing::advance(1);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "发送验证码");
    EXPECT_TRUE(button->userInteractionEnabled);
    EXPECT_EQ(button->alpha, 1.0);
    EXPECT_FALSE(CodeCountdown::isRunning(*button));
    // Over for good: no tick renames the button afterwards.
    kit::testing::advance(60);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "发送验证码");
}

TEST_F(CodeCountdownTest, EachStyleEndsOnItsEndTitleAfterItsOwnSeconds) {
    const struct {
        CodeCountdown::Style style;
        const char* endTitle;
        int seconds;
    } cases[] = {
        {CodeCountdown::Style::ShowFirst, "重新获取", 120},
        {CodeCountdown::Style::ResendIn30, "获取验证码", 30},
        {CodeCountdown::Style::LowerFirst, "重新获取", 120},
    };
    // A new button per case, so that no case meets a countdown left by another.
    for (const auto& c : cases) {
        auto made = kit::Button::withType(kit::ButtonType::Custom);
        ASSERT_TRUE(CodeCountdown::start(made, c.style, nullptr, c.endTitle));
        // Checking one second before the end and again at the end catches a countdown that is too
        // short as well as one that is too long.
        kit::testing::advance(c.seconds - 1);
        EXPECT_TRUE(CodeCountdown::isRunning(*made)) << c.endTitle << " " << c.seconds;
        EXPECT_NE(made->titleForState(kit::ControlState::Normal), c.endTitle) << c.seconds;
        kit::testing::advance(1);
        EXPECT_FALSE(CodeCountdown::isRunning(*made)) << c.seconds;
        EXPECT_EQ(made->titleForState(kit::ControlState::Normal), c.endTitle) << c.seconds;
    }
}

}  // namespace
}  // namespace code_countdown_test
}  // namespace mw

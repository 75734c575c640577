/*
 * Follows a ProgressHUD from being shown over a view to being hidden, with time moved by hand.
 * showHUDAddedTo() puts the HUD into its target; hide() takes it out at once or after a delay, and
 * also ends a routine started by showWhileExecuting(). Delays and routine steps run only while
 * drain() or advance() turns the run loop, so the tests can look at the state just before and just
 * after a deadline.
 */
#include "kit/widgets/progress_hud.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/testing/environment.h"

namespace kit {
namespace progress_hud_test {
namespace {

class ProgressHUDTest : public testing::TestCase {
  protected:
    std::shared_ptr<View> screen = make<View>(Rect(0, 64, 375, 603));
};

TEST_F(ProgressHUDTest, CoversTheTargetAndLeavesItWhenHiddenOnce) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    ASSERT_EQ(hud->superview(), screen);
    // Compared with the target's bounds, not its frame: the screen sits at y 64, and a HUD placed
    // by that frame would lie 64 points too low inside it.
    EXPECT_EQ(hud->frame(), screen->bounds());
    EXPECT_TRUE(hud->isShown());
    EXPECT_TRUE(hud->blocksTouches());
    EXPECT_EQ(ProgressHUD::HUDForView(*screen), hud);

    int completions = 0;
    hud->completionBlock = [&] { ++completions; };
    hud->hide(true);
    // No time has to pass here: without a delay even an animated hide takes effect before the call
    // returns.
    EXPECT_FALSE(hud->isShown());
    EXPECT_TRUE(hud->lastHideAnimated());
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(ProgressHUD::HUDForView(*screen), nullptr);
    hud->hide(true);  // a hidden HUD hides again to no effect
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressHUDTest, LetsTouchesThroughWhenInteractionIsOff) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, false);
    hud->userInteractionEnabled = false;
    EXPECT_FALSE(hud->blocksTouches());
}

TEST_F(ProgressHUDTest, HidesAfterItsDelayOnTheRunLoop) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->hide(true, 1.0);
    advance(0.999);
    EXPECT_TRUE(hud->isShown());
    // 0.999 + 0.002 = 1.001 seconds, so the two checks stand on either side of the one-second
    // delay.
    advance(0.002);
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressHUDTest, KeptHUDStaysInItsViewWhenHidden) {
    // A HUD made and added by hand stays among the subviews when hidden, whereas one from
    // showHUDAddedTo() removes itself.
    auto hud = make<ProgressHUD>(screen->bounds());
    screen->addSubview(hud);
    hud->show(false);
    hud->hide(false);
    EXPECT_EQ(hud->superview(), screen);
    EXPECT_FALSE(hud->blocksTouches());
}

// A routine of twenty steps of 0.05, 50 ms apart: every value is seen in
// order and the HUD hides one pause after the last step.
TEST_F(ProgressHUDTest, ProgressRoutineRunsStepwiseAndHidesWhenItReturns) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->mode = ProgressHUDMode::Determinate;
    std::vector<double> seen;
    int steps = 0;
    hud->showWhileExecuting(
        [&] {
            ++steps;
            hud->progress = std::min(1.0, steps * 0.05);
            seen.push_back(hud->progress);
            // True asks for another step and false ends the routine, here on the twentieth call.
            return steps < 20;
        },
        0.05, true);
    EXPECT_EQ(steps, 0);  // nothing runs inside show
    drain();
    EXPECT_EQ(steps, 1);
    // Step n runs at (n - 1) * 0.05 s, the first one at time 0 in drain(). At 0.501 the steps from
    // 0 to 0.5 have run, which makes 11; the extra millisecond keeps the check off the deadline
    // itself.
    advance(0.501);
    EXPECT_EQ(steps, 11);
    advance(0.45);  // t = 0.951: the twentieth step has run
    EXPECT_EQ(steps, 20);
    EXPECT_DOUBLE_EQ(hud->progress, 1.0);
    EXPECT_TRUE(hud->isShown());
    EXPECT_TRUE(hud->isExecuting());
    advance(0.05);
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(hud->isExecuting());
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(ProgressHUDTest, HidingStopsTheRoutine) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    int steps = 0;
    hud->showWhileExecuting([&] { return ++steps < 20; }, 0.05, true);
    advance(0.12);
    const int before = steps;
    hud->hide(false);
    // Two seconds would be enough for all twenty steps, so an unchanged count shows that the
    // routine stopped with the hide.
    advance(2);
    EXPECT_EQ(steps, before);
    EXPECT_FALSE(hud->isExecuting());
}

TEST_F(ProgressHUDTest, CustomViewBecomesTheOnlyCustomSubview) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    auto first = make<View>();
    auto second = make<View>();
    hud->setCustomView(first);
    hud->setCustomView(second);
    ASSERT_EQ(hud->subviews().size(), 1u);
    EXPECT_EQ(hud->subviews().front(), second);
    EXPECT_EQ(first->superview(), nullptr);
}

TEST_F(ProgressHUDTest, DumpShowsModeLabelAndState) {
    auto hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->mode = ProgressHUDMode::Text;
    hud->labelText = "加载中...";
    const Json dump = screen->dump();
    // A reference into dump, which therefore has to outlive it. The HUD is read through its
    // parent's dump, so this also shows that it is listed among the subviews.
    const Json& entry = dump["subviews"][0];
    EXPECT_EQ(entry["class"], "ProgressHUD");
    EXPECT_EQ(entry["mode"], "text");
    EXPECT_EQ(entry["label"], "加载中...");
    EXPECT_EQ(entry["shown"], true);
}

}  // namespace
}  // namespace progress_hud_test
}  // namespace kit

/*
 * Checks what the lock screens share: the insets that place the pad's nodes, the pad built with
 * them, and the shake for a refused drawing. The insets decide the content area, which the pad
 * tests then measure from outside the pad.
 */
#include "signin/lock_screen_look.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"

namespace mw {
namespace lock_screen_look_test {
namespace {

class LockScreenLookTest : public kit::testing::TestCase {};

TEST_F(LockScreenLookTest, PadInsetsDependOnTheViewHeight) {
    EXPECT_EQ(lockScreenPadInsets({320, 568}), (kit::EdgeInsets{314, 48, 30, 48}));
    EXPECT_EQ(lockScreenPadInsets({320, 480}), (kit::EdgeInsets{265, 53, 10, 53}));
    // The two taller sizes fit top = height / 2 + 30 and sides = 15% of the width: 333.5 + 30 and
    // 56.25 here. The 480-point view has values of its own.
    EXPECT_EQ(lockScreenPadInsets({375, 667}), (kit::EdgeInsets{363.5, 56.25, 30, 56.25}));
}

TEST_F(LockScreenLookTest, ThePadTakesTheLockScreensLookAndPlaceOfItsContentArea) {
    auto delegate = std::make_shared<GestureLockViewDelegate>();
    auto setup = makeLockScreenPad(-80, {320, 568}, {320, 568}, delegate);
    EXPECT_EQ(setup->frame(), kit::Rect(0, -80, 320, 568));
    // Seen from the screen's view: a 224-point square from 234 to 458 down.
    EXPECT_EQ(setup->contentView->convertRect(setup->contentView->bounds(), nullptr),
              kit::Rect(48, 234, 224, 224));
    EXPECT_EQ(setup->normalGestureNodeImage(), kit::Image::named("gesture_node_normal"));
    EXPECT_EQ(setup->selectedGestureNodeImage(), kit::Image::named("gesture_node_selected"));
    EXPECT_EQ(setup->lineColor, kit::Color::rgb(255, 159, 117));
    EXPECT_EQ(setup->lineWidth, 4);
    EXPECT_EQ(setup->delegate().lock(), delegate);

    auto shortScreen = makeLockScreenPad(-80, {320, 480}, {320, 480}, delegate);
    const kit::Rect area = shortScreen->contentView->convertRect(shortScreen->contentView->bounds(), nullptr);
    EXPECT_EQ(area, kit::Rect(53, 185, 214, 205));
}

TEST_F(LockScreenLookTest, TheShakeRunsThreeReversingPassesAndLeavesTheViewInPlace) {
    auto label = kit::make<kit::View>(kit::Rect(0, 100, 320, 20));
    shakeAnimationForView(*label);
    ASSERT_EQ(label->animations().size(), 1u);
    const auto& shake = label->animations().front();
    EXPECT_EQ(shake.keyPath, "position");
    // Positions are centres: the view's is (160, 110), so the shake swings 10 points to either
    // side.
    EXPECT_EQ(shake.fromValue, (kit::Point{170, 110}));
    EXPECT_EQ(shake.toValue, (kit::Point{150, 110}));
    EXPECT_EQ(shake.duration, 0.06);
    EXPECT_TRUE(shake.autoreverses);
    EXPECT_EQ(shake.repeatCount, 3);
    EXPECT_EQ(label->frame(), kit::Rect(0, 100, 320, 20));

    // There and back takes 0.12 seconds, three times 0.36: still running at 0.35, gone at 0.37.
    kit::testing::advance(0.35);
    EXPECT_EQ(label->animations().size(), 1u);
    kit::testing::advance(0.02);
    EXPECT_TRUE(label->animations().empty());
}

}  // namespace
}  // namespace lock_screen_look_test
}  // namespace mw

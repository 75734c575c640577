/*
 * Checks three small view behaviours: a page control that keeps its page in range, a spinner that
 * hides when idle, and hit testing that picks the front-most view able to take a touch.
 */
#include "kit/ui/page_control.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/activity_indicator_view.h"

namespace page_control_test {
namespace {

TEST(PageControlTest, ThePageStaysInRangeAndTapsReportOnlyRealMoves) {
    auto dots = kit::make<kit::PageControl>();
    int changes = 0;
    dots->addAction([&](kit::Control&) { ++changes; }, kit::ControlEvent::ValueChanged);
    dots->setNumberOfPages(3);
    dots->setCurrentPage(7);
    EXPECT_EQ(dots->currentPage(), 2);
    // The page is already the last, 2, so a tap towards the next page changes nothing; the zero
    // also shows that setCurrentPage itself reported nothing.
    dots->tapSide(true);
    EXPECT_EQ(changes, 0);
    dots->tapSide(false);
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(changes, 1);
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
    dots->hidesForSinglePage = true;
    EXPECT_FALSE(dots->showsDots());
    EXPECT_EQ(dots->sizeForNumberOfPages(5), (kit::Size{80, 37}));
}

TEST(ActivityIndicatorTest, AStoppedSpinnerHidesItself) {
    auto spinner = kit::make<kit::ActivityIndicatorView>(kit::ActivityIndicatorViewStyle::WhiteLarge);
    EXPECT_TRUE(spinner->hidden);
    EXPECT_EQ(spinner->frame().size, (kit::Size{37, 37}));
    spinner->startAnimating();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->hidden);
    // With hiding switched off, the stop below leaves the spinner visible.
    spinner->setHidesWhenStopped(false);
    spinner->stopAnimating();
    EXPECT_FALSE(spinner->hidden);
}

TEST(HitTestTest, TheFrontMostInteractiveViewUnderThePointIsHit) {
    auto root = kit::make<kit::View>(kit::Rect(0, 0, 320, 480));
    auto back = kit::make<kit::View>(kit::Rect(0, 0, 200, 200));
    auto front = kit::make<kit::View>(kit::Rect(50, 50, 100, 100));
    auto inner = kit::make<kit::View>(kit::Rect(10, 10, 20, 20));
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);

    // inner covers 60 to 80 in root's coordinates, 50 from front plus its own 10, so 65 hits it
    // and 55 reaches front.
    EXPECT_EQ(root->hitTest({65, 65}), inner);
    EXPECT_EQ(root->hitTest({55, 55}), front);
    EXPECT_EQ(root->hitTest({20, 20}), back);
    EXPECT_EQ(root->hitTest({300, 400}), root);
    EXPECT_EQ(root->hitTest({-1, 0}), nullptr);

    // Scrolled content: the bounds origin shifts what lies under the point.
    front->setBoundsOrigin({10, 10});
    // An origin of 10,10 moves inner to 50 to 70, so the same 55 now hits it.
    EXPECT_EQ(root->hitTest({55, 55}), inner);

    struct Case {
        bool hidden;
        double alpha;
        bool interaction;
    };
    for (const Case c : {Case{true, 1, true}, Case{false, 0, true}, Case{false, 1, false}}) {
        front->hidden = c.hidden;
        front->alpha = c.alpha;
        front->userInteractionEnabled = c.interaction;
        // Each case switches off one condition; front then takes inner out with it, and back is
        // hit.
        EXPECT_EQ(root->hitTest({55, 55}), back);
    }
}

}  // namespace
}  // namespace page_control_test

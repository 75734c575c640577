/*
 * Moves a scroll view from code and by simulated drags, then compares the delegate's log and the
 * offset where the view comes to rest. The listener turns the callbacks it overrides into strings
 * in one vector, so a single comparison checks both which reports came and in what order. The
 * fixture gives each test its own view and listener. Tests clear the log between phases, so later
 * expectations see just the reports made since.
 */
#include "kit/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"

namespace scroll_view_test {
namespace {

using kit::Point;
using kit::ScrollView;

// Offsets are cut to whole numbers for short log entries, so a fraction would not show here. Tests
// that care about the exact place compare contentOffset() itself.
struct Listener : kit::ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView& view) override {
        events.push_back("scroll " + std::to_string(int(view.contentOffset().x)) + "," +
                         std::to_string(int(view.contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        events.push_back("didEndScrollingAnimation");
    }
    std::vector<std::string> events;
};

class ScrollViewTest : public kit::testing::TestCase {
  protected:
    // Content 1000 wide in a view 200 wide gives a horizontal range of 0 to 800. The height of 400
    // equals the view's, so there is nothing to scroll vertically unless a test changes the size
    // or the inset.
    void SetUp() override {
        scroll->setContentSize({1000, 400});
        scroll->setDelegate(listener);
    }
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<ScrollView> scroll = kit::make<ScrollView>(kit::Rect(0, 0, 200, 400));
};

TEST_F(ScrollViewTest, EveryProgrammaticChangeOfTheOffsetReportsAScroll) {
    scroll->setContentOffset({100, 0});
    scroll->setContentOffset({100, 0});  // no change, no report
    // An animated call moves the offset and reports it at once. Just the end report waits for the
    // clock.
    scroll->setContentOffset({300, 0}, true);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"scroll 100,0", "scroll 300,0"}));
    // The offset is the origin of the view's bounds, so the two must agree even while the
    // animation is still running.
    EXPECT_EQ(scroll->bounds().origin, (Point{300, 0}));

    // Halfway through nothing new may arrive; the second half completes the duration and brings
    // the end report.
    advance(kit::ScrollView::kScrollAnimationDuration / 2);
    EXPECT_EQ(listener->events.size(), 2u);
    advance(kit::ScrollView::kScrollAnimationDuration / 2);
    EXPECT_EQ(listener->events.back(), "didEndScrollingAnimation");

    // An animated call that moves nothing ends no animation.
    listener->events.clear();
    scroll->setContentOffset({300, 0}, true);
    // Leaves time for a late end report to show up before the log is checked.
    advance(1);
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(ScrollViewTest, ADragReportsTheWholeUserSequence) {
    // Released without velocity at 150, inside 0 to 800, so there is nothing to settle and no
    // deceleration follows.
    scroll->drag({150, 0});
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"willBeginDragging", "scroll 150,0", "didEndDragging"}));

    // Past the end the content comes back (rubber band) while decelerating.
    listener->events.clear();
    // The drag adds to the 150 left by the first one: 150 + 1000 = 1150 is reported as it is, then
    // the view settles at the maximum, 1000 - 200 = 800. The settling is finished when drag()
    // returns, so no clock has to be advanced.
    scroll->drag({1000, 0});
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"willBeginDragging", "scroll 1150,0", "didEndDragging decelerate",
                                        "willBeginDecelerating", "scroll 800,0", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, PagingRestsOnThePageTheReleaseHeadsTo) {
    // A page is as wide as the view, 200, so the rest positions are 0, 200, 400, 600 and 800.
    scroll->pagingEnabled = true;
    struct Case {
        double start;
        double delta;
        double velocity;
        double rest;
    };
    // Velocity outweighs distance: 0 + 30 is far below half a page, yet at 500 it goes on to 200,
    // and 400 - 30 = 370 at -500 goes back to 200. In the fifth row 600 + 150 = 750 ends at 800,
    // the last page.
    const Case cases[] = {
        {0, 90, 0, 0},          // less than half a page: back
        {0, 110, 0, 200},       // more than half: next page
        {0, 30, 500, 200},      // a flick forward
        {400, -30, -500, 200},  // a flick back
        {600, 150, 900, 800},   // never past the last page
        {0, -50, -900, 0},      // nor before the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        // Each case leaves the view at its own rest position, so the start has to be set again.
        scroll->setContentOffset({c.start, 0});
        scroll->drag({c.delta, 0}, {c.velocity, 0});
        EXPECT_EQ(scroll->contentOffset(), (Point{c.rest, 0}));
        EXPECT_FALSE(scroll->isDragging());
        EXPECT_FALSE(scroll->isDecelerating());
    }
}

TEST_F(ScrollViewTest, WithoutBouncesTheContentNeverLeavesItsRange) {
    scroll->bounces = false;
    scroll->drag({-80, 0});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // An axis with nothing to scroll does not move.
    scroll->bounces = true;
    // Bouncing is on again, but the content is exactly as tall as the view, and that alone keeps
    // the vertical axis still.
    scroll->drag({0, 50});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // Lets an axis without a range be pulled. The pull then springs back to 0, which is why the
    // last report is the end of a deceleration.
    scroll->alwaysBounceVertical = true;
    scroll->drag({0, -60});
    EXPECT_EQ(listener->events.back(), "didEndDecelerating");
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // Disabled scrolling ignores drags.
    listener->events.clear();
    scroll->scrollEnabled = false;
    scroll->drag({100, 0});
    EXPECT_TRUE(listener->events.empty());
}

TEST_F(ScrollViewTest, TheContentInsetWidensTheRange) {
    // The first inset is the top one. It moves the lowest offset from 0 to -60, so a pull to -100
    // springs back to -60 and not to 0.
    scroll->setContentInset({60, 0, 0, 0});
    scroll->alwaysBounceVertical = true;
    scroll->drag({0, -100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -60}));
}

// Content that shrinks under the offset (a list's rows replaced by fewer) is
// brought back to its end, reported as a scroll; an offset still inside, one
// pulled above the top, and one a drag holds stay where they are.
TEST_F(ScrollViewTest, ContentThatShrinksUnderTheOffsetIsBroughtBackIntoSight) {
    scroll->setContentSize({200, 4000});
    // Inside the range at this point, since the end is at 4000 - 400 = 3600. With a content height
    // of 600 the end drops to 200, and the offset follows it.
    scroll->setContentOffset({0, 3126});
    listener->events.clear();
    scroll->setContentSize({200, 600});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
    EXPECT_EQ(listener->events, (std::vector<std::string>{"scroll 0,200"}));

    // 300 - 400 would put the end at -100, above the top, so the offset stops at 0.
    scroll->setContentSize({200, 300});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "shorter than the view: its top";
    scroll->setContentSize({200, 4000});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "grown: it stays";

    // An offset set from code is not clamped, which lets the test stand in for a pull without
    // dragging.
    scroll->setContentOffset({0, -60});
    scroll->setContentSize({200, 500});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60})) << "a pull above the top is the pull's";

    scroll->setContentSize({200, 4000});
    scroll->setContentOffset({0, 0});
    // The drag is held open across the size change. The offset of 3000 is then far past the new
    // end at 200 and still has to stay until the finger lifts.
    ASSERT_TRUE(scroll->beginDragging());
    scroll->dragTo({0, 3000});
    scroll->setContentSize({200, 600});
    EXPECT_EQ(scroll->contentOffset().y, 3000) << "a drag settles its own offset";
    scroll->endDragging();
}

}  // namespace
}  // namespace scroll_view_test

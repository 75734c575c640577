/*
 * Checks a carousel that scrolls through items supplied by a data source. Offsets are measured in
 * item widths, so 1.5 is half way between items 1 and 2. One Pages object serves as both data
 * source and delegate and logs the requests and events it gets, while the driver plays the
 * gestures. The tests compare those logs with the carousel's offset, current index and item
 * frames, and use advance() to let the settling animation run out.
 */
#include "kit/widgets/carousel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/format.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/label.h"

namespace kit::testing {
namespace carousel_test {
namespace {

// A screen that pages through labelled items and writes down what it hears.
class Pages : public Object, public CarouselDataSource, public CarouselDelegate {
  public:
    int numberOfItemsInCarousel(Carousel&) override { return count; }
    std::shared_ptr<View> viewForItemAtIndex(Carousel& carousel, int index,
                                             std::shared_ptr<View> reusingView) override {
        // Notes whether an old view was offered, so a test can tell recycling from a fresh
        // request.
        asked.push_back(format("%d%s", index, reusingView ? " reused" : ""));
        // Casting a null pointer gives null, so "nothing offered" and "not a label" both lead to a
        // new label below.
        auto label = std::dynamic_pointer_cast<Label>(reusingView);
        if (!label) label = make<Label>(carousel.bounds());
        label->setText(format("page %d", index));
        return label;
    }
    void carouselDidScroll(Carousel& carousel) override {
        // %g drops trailing zeros, so whole offsets are logged as "scroll 1" and halves as "scroll
        // 0.5".
        heard.push_back(format("scroll %g", carousel.scrollOffset()));
    }
    void carouselCurrentItemIndexDidChange(Carousel& carousel) override {
        heard.push_back(format("index %d", carousel.currentItemIndex()));
    }
    void carouselWillBeginDragging(Carousel&) override { heard.push_back("drag"); }
    void carouselDidEndDragging(Carousel&, bool decelerate) override {
        heard.push_back(decelerate ? "release settles" : "release");
    }
    void carouselDidEndScrollingAnimation(Carousel& carousel) override {
        heard.push_back(format("settled %d", carousel.currentItemIndex()));
    }

    int count = 5;
    std::vector<std::string> asked;
    std::vector<std::string> heard;
};

class CarouselTest : public TestCase {
  protected:
    // Setting the data source already loads the items in sight, so each test begins with item 0
    // requested and shown.
    void SetUp() override {
        host->addSubview(carousel);
        carousel->pagingEnabled = true;
        carousel->setDelegate(pages);
        carousel->setDataSource(pages);
    }
    // Hands over the events and empties the log, so each call returns what came since the last
    // one. Called as a bare statement it throws away events a test does not care about.
    std::vector<std::string> heard() { return std::exchange(pages->heard, {}); }
    // Dereferences the current item's view, so there must be a current item with its view loaded.
    std::string shown() const {
        return Driver::textOf(*carousel->itemViewAtIndex(carousel->currentItemIndex()));
    }

    // Members are initialised in the order declared, and the driver below is built from this host,
    // so the host has to come first.
    std::shared_ptr<View> host = make<View>(Rect(0, 0, 320, 480));
    std::shared_ptr<Carousel> carousel = make<Carousel>(Rect(0, 100, 320, 200));
    std::shared_ptr<Pages> pages = make<Pages>();
    Driver driver{host};
};

TEST_F(CarouselTest, SwipesPageByPageAskingOnlyForItemsInSight) {
    EXPECT_EQ(pages->asked, (std::vector<std::string>{"0"}));
    EXPECT_EQ(carousel->numberOfItems(), 5);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
    EXPECT_EQ(carousel->itemViewAtIndex(0)->frame(), Rect(0, 0, 320, 200));

    ASSERT_TRUE(driver.swipeCarouselToNext(carousel));
    // Half way both pages show; the nearer one is current from then on.
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"drag", "scroll 0.5", "index 1", "release settles", "scroll 1"}));
    // The offset reads as the destination as soon as the finger lifts; only the "settled" event
    // waits for kScrollDuration.
    EXPECT_EQ(carousel->scrollOffset(), 1);
    EXPECT_EQ(shown(), "page 1");
    EXPECT_EQ(carousel->itemViewAtIndex(1)->frame().x(), 0);
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{1}));
    advance(Carousel::kScrollDuration - 0.01);
    EXPECT_TRUE(heard().empty());
    advance(0.01);
    EXPECT_EQ(heard(), (std::vector<std::string>{"settled 1"}));

    // The page that left is offered back for the next one.
    ASSERT_TRUE(driver.swipeCarouselToNext(carousel));
    // Page 1 needed a new view because page 0 was still in sight when it came in. By the time page
    // 2 is asked for, page 0's view is free to be reused.
    EXPECT_EQ(pages->asked, (std::vector<std::string>{"0", "1", "2 reused"}));
    EXPECT_EQ(shown(), "page 2");
    ASSERT_TRUE(driver.swipeCarouselToPrevious(carousel));
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_EQ(shown(), "page 1");

    carousel->hidden = true;
    EXPECT_FALSE(driver.swipeCarouselToNext(carousel));
    EXPECT_EQ(carousel->currentItemIndex(), 1);
}

TEST_F(CarouselTest, WithoutWrapAPullPastAnEndBouncesBack) {
    // The pull reaches -0.5 and springs back to 0. The current item stays 0 throughout, so no
    // index event is heard.
    ASSERT_TRUE(driver.swipeCarouselToPrevious(carousel));
    EXPECT_EQ(heard(), (std::vector<std::string>{"drag", "scroll -0.5", "release settles", "scroll 0"}));
    EXPECT_EQ(carousel->currentItemIndex(), 0);

    carousel->scrollToItemAtIndex(9, false);  // past the end: the last item
    EXPECT_EQ(carousel->scrollOffset(), 4);
    heard();
    ASSERT_TRUE(driver.swipeCarouselToNext(carousel));
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{4}));

    // Without bouncing the offset cannot leave the last item, so the drag reports no scroll and
    // the release has nothing to settle.
    carousel->bounces = false;
    heard();
    ASSERT_TRUE(driver.swipeCarouselToNext(carousel));
    EXPECT_EQ(heard(), (std::vector<std::string>{"drag", "release"}));
}

TEST_F(CarouselTest, WithWrapTheFirstItemFollowsTheLast) {
    carousel->wrapEnabled = true;
    // The offset wraps over the five items, so -0.5 is reported as 4.5. Half way counts as the
    // item after it, here item 0, so the index changes only once the offset reaches 4.
    ASSERT_TRUE(driver.swipeCarouselToPrevious(carousel));
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"drag", "scroll 4.5", "release settles", "scroll 4", "index 4"}));
    EXPECT_EQ(shown(), "page 4");
    ASSERT_TRUE(driver.swipeCarouselToNext(carousel));
    EXPECT_EQ(carousel->scrollOffset(), 0);
    EXPECT_EQ(shown(), "page 0");

    // Half way between the last and the first, both are in sight, side by side.
    carousel->setScrollOffset(-0.5);
    EXPECT_EQ(carousel->scrollOffset(), 4.5);
    // Listed by index, not by position on screen: item 4 is the one on the left.
    EXPECT_EQ(carousel->indexesForVisibleItems(), (std::vector<int>{0, 4}));
    // An item's x is its distance from the offset times the width: (4 - 4.5) * 320 = -160, and
    // item 0, standing in as item 5, lies at (5 - 4.5) * 320 = 160.
    EXPECT_EQ(carousel->itemViewAtIndex(4)->frame().x(), -160);
    EXPECT_EQ(carousel->itemViewAtIndex(0)->frame().x(), 160);

    // With wrapping an index past the end goes round, 7 - 5 = 2, where without it the carousel
    // stops at the last item.
    carousel->scrollToItemAtIndex(7, false);
    EXPECT_EQ(carousel->currentItemIndex(), 2);
}

TEST_F(CarouselTest, ScrollsToAnItemWithOrWithoutAnimation) {
    carousel->scrollToItemAtIndex(3, false);
    // Leaves time for a late event: a jump without animation must not report "settled" afterwards.
    advance(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"scroll 3", "index 3"}));
    EXPECT_EQ(shown(), "page 3");

    carousel->scrollToItemAtIndex(1, true);
    // The index is already that of the destination while the animation is still running.
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_TRUE(carousel->isScrollingAnimated());
    advance(Carousel::kScrollDuration);
    EXPECT_EQ(heard(), (std::vector<std::string>{"scroll 1", "index 1", "settled 1"}));

    // Already there: nothing moves and nothing is reported.
    carousel->scrollToItemAtIndex(1, true);
    advance(1);
    EXPECT_TRUE(heard().empty());
}

// Where a released drag from item 0 comes to rest, by paging, drag and flick
// (both in item widths; positive heads on).
TEST_F(CarouselTest, AReleasedDragRestsOnAnItem) {
    struct Case {
        bool paging;
        double drag;
        double velocity;
        int rest;
    };
    // With paging, a flick outweighs the position: 0.7 rests on 1 when let go at rest, but on 0
    // when flicked back. Without paging a flick can cross several items, and the strongest one
    // here stops at 4, the last of the five.
    for (const Case& c : std::vector<Case>{{true, 0.3, 1, 1},
                                           {true, 0.3, 0, 0},
                                           {true, 0.7, 0, 1},
                                           {true, 0.7, -1, 0},
                                           {false, 0.2, 3, 2},
                                           {false, 0.4, 0, 0},
                                           {false, 0.2, 20, 4}}) {
        // Each case starts from item 0 again, because the previous one may have come to rest
        // elsewhere.
        carousel->setScrollOffset(0);
        carousel->pagingEnabled = c.paging;
        // The driver takes points, so widths are multiplied by 320: a drag of 0.3 is 96 points.
        ASSERT_TRUE(driver.dragCarousel(carousel, c.drag * 320, c.velocity * 320));
        EXPECT_EQ(carousel->scrollOffset(), c.rest)
            << "paging " << c.paging << " drag " << c.drag << " velocity " << c.velocity;
    }
}

TEST_F(CarouselTest, HoldsItsDataSourceWeaklyAndShowsItsStateInTheDump) {
    carousel->scrollToItemAtIndex(2, false);
    const Json dump = carousel->dump();
    EXPECT_EQ(dump["class"], "Carousel");
    EXPECT_EQ(dump["items"], 5);
    EXPECT_EQ(dump["currentItemIndex"], 2);
    EXPECT_EQ(dump["visibleItems"], Json::array({2}));
    EXPECT_EQ(dump["subviews"][0]["text"], "page 2");

    std::weak_ptr<Pages> weak = pages;
    // The fixture held the last strong reference. As Pages was set as both delegate and data
    // source, its expiry shows that the carousel owns it through neither.
    pages.reset();
    EXPECT_TRUE(weak.expired());
    // With the data source gone a reload leaves an empty carousel: no items, no views, and -1 as
    // the current index. A swipe is then refused.
    carousel->reloadData();
    EXPECT_EQ(carousel->numberOfItems(), 0);
    EXPECT_EQ(carousel->currentItemIndex(), -1);
    EXPECT_TRUE(carousel->subviews().empty());
    EXPECT_FALSE(driver.swipeCarouselToNext(carousel));
}

}  // namespace
}  // namespace carousel_test
}  // namespace kit::testing

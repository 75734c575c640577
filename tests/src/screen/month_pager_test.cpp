/*
 * Checks the control that walks twelve months, each on a page of a scroll view, with a button on
 * either side and a caption between them. A tap reaches the owner, which passes the button's tag
 * to step; the pager then changes the caption, both titles, the hidden ends and the page shown.
 * The last page belongs to the current month and page 0 to the month eleven before it. The fixture
 * builds the controls first and attaches the scroll view afterwards.
 */
#include "screen/month_pager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/date_format.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/animation.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace mw {
namespace month_pager_test {
namespace {

TEST(MonthPagerPages, AMonthLandsOnItsPageThisYearOrLastAndOneOutsideTheCalendarNowhere) {
    struct Case {
        std::int64_t month;
        std::int64_t current;
        std::optional<int> page;
    };
    // A month up to the current one lies on page 11 - (current - month): January in March gives 11
    // - 2 = 9. A later month is last year's and lies on month - current - 1: December in March
    // gives 12 - 3 - 1 = 8. Months outside 1 to 12 have no page.
    const Case cases[] = {
        {3, 3, 11},
        {1, 3, 9},
        {2, 3, 10},
        {4, 3, 0},
        {12, 3, 8},  // March: April on is last year's
        {1, 1, 11},
        {12, 1, 10},
        {2, 1, 0},  // January: every other month last year's
        {12, 12, 11},
        {1, 12, 0},
        {11, 12, 10},  // December: all this year's
        {0, 3, std::nullopt},
        {13, 3, std::nullopt},
        {-1, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "month " << c.month << " in " << c.current);
        EXPECT_EQ(MonthPager::pageOfMonth(c.month, c.current), c.page);
    }
}

// The owner the buttons report to, as a screen would be.
class Owner {
  public:
    // The tag is all that tells step which way to go, so both buttons can share this handler.
    void butClick(kit::Control& sender) { pager.step(sender.tag); }
    MonthPager pager;
};

class MonthPagerTest : public kit::testing::TestCase {
  protected:
    // Replaces the default pager with one of a fixed month, so the tests do not depend on today's
    // date. The content is made twelve pages wide before attach, after which the last page is
    // showing.
    void build(std::int64_t year, std::int64_t month) {
        owner->pager = MonthPager(year, month);
        owner->pager.build(root, kWidth, owner, &Owner::butClick);
        pages = kit::make<kit::ScrollView>(kit::Rect(0, 136, kWidth, 155));
        pages->setContentSize(kit::Size{12 * kWidth, 155});
        root->addSubview(pages);
        owner->pager.attach(pages);
    }
    void tapLeft(int times = 1) {
        // A failed ASSERT here leaves this helper but not the test that called it.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(driver.tap(owner->pager.leftButton));
    }
    std::string left() const { return driver.textOf(*owner->pager.leftButton); }
    std::string right() const { return driver.textOf(*owner->pager.rightButton); }
    std::string caption() const { return owner->pager.caption->text(); }
    // The offset counted in page widths: 3520 / 320 is page 11.
    double shownPage() const { return pages->contentOffset().x / kWidth; }

    static constexpr double kWidth = 320;
    std::shared_ptr<kit::View> root = kit::make<kit::View>(kit::Rect(0, 0, kWidth, 568));
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<kit::ScrollView> pages;
    // Declared after root because members are initialised in order and the driver is given root.
    kit::testing::Driver driver{root};
};

TEST_F(MonthPagerTest, TheButtonsAndCaptionSitWhereBothScreensShowThem) {
    build(2016, 3);
    const MonthPager& pager = owner->pager;
    EXPECT_EQ(pager.leftButton->frame(), kit::Rect(5, 80, 50, 40));
    EXPECT_EQ(pager.rightButton->frame(), kit::Rect(kWidth - 55, 80, 50, 40));
    EXPECT_EQ(pager.caption->frame(), kit::Rect((kWidth - 150) / 2, 90, 150, 30));
    EXPECT_EQ(pager.leftButton->tag, MonthPager::kPreviousTag);
    EXPECT_EQ(pager.rightButton->tag, MonthPager::kNextTag);
    EXPECT_EQ(pager.leftButton->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(pager.leftButton->titleLabel()->font(), kit::Font::named("Arial-BoldMT", 15));
    EXPECT_EQ(pager.caption->font(), kit::Font::named("Arial-BoldMT", 14));
    EXPECT_EQ(pager.caption->textAlignment, kit::TextAlignment::Center);
    EXPECT_FALSE(pager.leftButton->hidden);
    EXPECT_TRUE(pager.rightButton->hidden);
    // The current month is the last page, reached over 0.3 s.
    EXPECT_EQ(shownPage(), 11);
    // The offset already reads as page 11 while the slide is still pending, so it tells the target
    // and not the progress.
    EXPECT_EQ(kit::pendingAnimationCount(), 1);
    advance(MonthPager::kSlideDuration);
    EXPECT_EQ(kit::pendingAnimationCount(), 0);
}

// From March 2016: the titles name the neighbouring months, the year turns
// across January, and the ends hide the blocked direction's button.
TEST_F(MonthPagerTest, SteppingWalksTheTwelveMonthsAndTurnsTheYear) {
    build(2016, 3);
    EXPECT_EQ(caption(), "2016年3月");
    EXPECT_EQ(left(), "2月");
    EXPECT_EQ(right(), "4月");

    // Two steps back from page 11 lead to page 9, and the left title already names December.
    tapLeft(2);
    EXPECT_EQ(caption(), "2016年1月");
    EXPECT_EQ(left(), "12月");
    EXPECT_EQ(right(), "2月");
    EXPECT_FALSE(owner->pager.rightButton->hidden);
    EXPECT_EQ(shownPage(), 9);

    tapLeft();
    EXPECT_EQ(caption(), "2015年12月");
    EXPECT_EQ(left(), "11月");
    EXPECT_EQ(right(), "1月");

    // With the three steps before, these eight make eleven, the whole way from page 11 to page 0.
    tapLeft(8);
    EXPECT_EQ(caption(), "2015年4月");
    EXPECT_EQ(shownPage(), 0);
    EXPECT_TRUE(owner->pager.leftButton->hidden);
    // A hidden button takes no tap, which is what stops the walk at this end.
    EXPECT_FALSE(driver.tap(owner->pager.leftButton));

    ASSERT_TRUE(driver.tap(owner->pager.rightButton));
    EXPECT_FALSE(owner->pager.leftButton->hidden);
    EXPECT_EQ(caption(), "2015年5月");
    EXPECT_EQ(shownPage(), 1);
    // Ten more steps after the one above undo the eleven to the left.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(driver.tap(owner->pager.rightButton));
    EXPECT_EQ(caption(), "2016年3月");
    EXPECT_TRUE(owner->pager.rightButton->hidden);
    EXPECT_EQ(shownPage(), 11);
    // Stepping does not move the month replies are placed by.
    EXPECT_EQ(owner->pager.currentMonth, 3);
}

TEST_F(MonthPagerTest, JanuaryAndDecemberTitleTheirNeighboursAcrossTheYear) {
    build(2017, 1);
    EXPECT_EQ(left(), "12月");
    EXPECT_EQ(right(), "2月");
    tapLeft();
    EXPECT_EQ(caption(), "2016年12月");
    EXPECT_EQ(left(), "11月");
    EXPECT_EQ(right(), "1月");
}

TEST_F(MonthPagerTest, TheDefaultMonthIsTodaysInTheDeviceZone) {
    kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    // 2016-12-31 16:30 GMT is already 1 January 2017 in GMT+8.
    clock().set(*kit::parseDate("2016-12-31 16:30", "yyyy-MM-dd HH:mm", kit::TimeZone::fixed(0)));
    // Created after the zone and the clock are set, because the default constructor reads the date
    // at that moment.
    const MonthPager pager;
    EXPECT_EQ(pager.year, 2017);
    EXPECT_EQ(pager.monthnum, 1);
    EXPECT_EQ(pager.currentMonth, 1);
    // Here month holds the month before the one shown, so January wraps to 12.
    EXPECT_EQ(pager.month, 12);
}

}  // namespace
}  // namespace month_pager_test
}  // namespace mw

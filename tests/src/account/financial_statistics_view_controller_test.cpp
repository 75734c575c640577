/*
 * Drives the yearly statistics page from opening to dismissal against a fake transport and a fixed
 * clock. The fixture signs a user in and presents the page over an opener; a test then answers or
 * fails the one request and reads the labels back by their position. A good reply builds twelve
 * pages of six labels, the current month on the last page, and frees the month buttons. After a
 * failure there are no labels and the buttons stay locked. Opening comes first in each test, since
 * the screen does not exist before it.
 */
#include "account/financial_statistics_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace financial_statistics_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Lines = std::vector<std::string>;

// One month's row, with numbers and texts mixed on purpose: the count is a number, the averages
// are texts, the rate is 12.5. The month is a Json so that a test can also pass a text or a value
// outside 1 to 12. The amount goes only into the average bid, which page() returns at index 3.
Json entry(const Json& month, int count, const std::string& amount) {
    return {{"month", month},
            {"invest_count", count},
            {"average_invest_month", "3"},
            {"average_invest_amount", amount},
            {"average_loan_amount", "50000"},
            {"invest_amount", "12000.50"},
            {"invest_fee_back", 12.5}};
}

// Error "-1" marks success here: replies with it open the months, while "-2" in the failure test
// brings up the message instead.
Json reply(const Json& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// What a month without an entry shows, in the top-to-bottom order that page() returns. The two bid
// amounts carry the ￥ sign, the loan amount does not.
const Lines kEmptyPage{"投标数量: 0",     "均借款标金额: 0", "均借款期限(月): 0",
                       "均投标金额: ￥0", "投标总金额: ￥0", "均投资回报率: 0"};

class FinancialStatisticsTest : public testing::NetTestCase {
  protected:
    // The members below are already built when this body runs. The reset comes before logIn(),
    // which puts the delegate on the same shared application, and the clock is set before a test
    // can open the page.
    FinancialStatisticsTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2016-03-15 12:00:00"})");
        setToday("2016-03-15");
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~FinancialStatisticsTest() override {
        // The banner is shared by the whole process, so one left by a failing request would still
        // be visible in the next test.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void setToday(const std::string& day) {
        // The day must be written as yyyy-MM-dd, because the parse result is used unchecked. Noon
        // in GMT+8 is 04:00 UTC, so the date is the same in both zones and the month cannot slip
        // at a month's end.
        clock().set(*kit::parseDate(day + " 12:00", "yyyy-MM-dd HH:mm", kit::TimeZone::gmt8()));
    }
    // The id set here is the one the request must carry, and app stays reachable so that the page
    // finds this user through the application's delegate.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        user->isLogin = "1";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As its opener shows it: the root of a container presented over the page.
    void open() {
        screen = kit::make<FinancialStatisticsViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void answer(const Json& body) {
        // Answers the latest request, so open() must have sent one. The drain that follows lets
        // the reply reach the screen before the test looks at it.
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    // The texts of page `page` (from 0), top to bottom.
    Lines page(int page) const {
        // Pages lie side by side in one scroll view, so a label belongs to the page whose span
        // holds its x. With a width of 320, page 11 covers 3520 up to but not including 3840, and
        // a label at 11 * 320 + 80 = 3600 falls into it.
        const double width = screen->scrollView->bounds().width();
        std::vector<std::shared_ptr<kit::Label>> labels;
        for (const auto& view : screen->scrollView->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            if (label && label->frame().x() >= page * width && label->frame().x() < (page + 1) * width)
                labels.push_back(label);
        }
        // Sorting by y makes the result independent of the order in which the labels were added.
        // Before a reply there are none and the list is empty, which is why callers index it with
        // at().
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a->frame().y() < b->frame().y(); });
        Lines texts;
        for (const auto& label : labels) texts.push_back(label->text());
        return texts;
    }
    std::size_t labelCount() const {
        // Counts labels on all pages together. The cast leaves out other subviews the scroll view
        // may hold.
        return static_cast<std::size_t>(std::count_if(
            screen->scrollView->subviews().begin(), screen->scrollView->subviews().end(),
            [](const auto& view) { return std::dynamic_pointer_cast<kit::Label>(view) != nullptr; }));
    }

    // Pins the device's zone for the life of the fixture, so the month on the page does not depend
    // on the machine that runs the test. Being declared first, it is also destroyed last.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<FinancialStatisticsViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(FinancialStatisticsTest, OpensOnTheCurrentMonthAndAsksForTheYearOnce) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("61"));
    // An optional holding an empty text differs from an empty optional, so the expected body is
    // "present but empty".
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));

    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "理财统计");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(screen->yearlabel->text(), "2016年3月");
    EXPECT_EQ(driver.textOf(*screen->leftBtn), "2月");
    EXPECT_TRUE(screen->rightBtn->hidden);
    const double width = screen->view()->bounds().width();
    EXPECT_EQ(screen->scrollView->frame(), kit::Rect(0, 136, width, 270));
    EXPECT_EQ(screen->scrollView->contentSize(), (kit::Size{12 * width, 270}));
    // The current month sits on the last of twelve pages, index 11; index 0 is the oldest. That is
    // why only the left button shows at first.
    EXPECT_EQ(screen->scrollView->contentOffset().x, 11 * width);
    EXPECT_FALSE(screen->scrollView->userInteractionEnabled);

    // Until the figures are in, the pages are empty and the buttons take no touches.
    EXPECT_EQ(labelCount(), 0u);
    EXPECT_FALSE(driver.tap(screen->leftBtn));
    EXPECT_EQ(screen->yearlabel->text(), "2016年3月");

    answer(reply(Json::array({entry(3, 4, "3000")})));
    // Twelve pages times six labels: months without an entry get their labels too, filled with the
    // load values.
    EXPECT_EQ(labelCount(), 72u);
    EXPECT_EQ(page(11), (Lines{"投标数量: 4", "均借款标金额: 50000", "均借款期限(月): 3",
                               "均投标金额: ￥3000", "投标总金额: ￥12000.50", "均投资回报率: 12.5"}));
    EXPECT_EQ(page(10), kEmptyPage);
    // After loading, the label members point at the labels of the last page, hence the offset of
    // 11 widths. The six rows are 30 apart: 15 for the first, 15 + 5 * 30 = 165 for the last.
    EXPECT_EQ(screen->bidNum->frame(), kit::Rect(11 * width + 80, 15, 200, 30));
    EXPECT_EQ(screen->avgReturnRate->frame(), kit::Rect(11 * width + 80, 165, 200, 30));
    EXPECT_EQ(screen->bidNum->font(), kit::Font::named("Arial", 14));

    ASSERT_TRUE(driver.tap(screen->leftBtn));
    EXPECT_EQ(screen->yearlabel->text(), "2016年2月");
    EXPECT_EQ(screen->scrollView->contentOffset().x, 10 * width);
    EXPECT_FALSE(screen->rightBtn->hidden);
    ASSERT_TRUE(driver.tap(screen->rightBtn));
    EXPECT_EQ(screen->yearlabel->text(), "2016年3月");
    EXPECT_TRUE(screen->rightBtn->hidden);
    // Stepping between months works on the year already loaded and asks for nothing more.
    EXPECT_EQ(transport->count(), 1u);
}

// In March: this year's months up to March end on pages 9 to 11, the later
// ones are last year's; months outside the calendar and rows that are no
// entries are passed over, and the later of two entries for a month wins.
TEST_F(FinancialStatisticsTest, EachEntryFillsThePageOfItsMonth) {
    open();
    // The page of a month is (month - current month + 11) modulo 12. With March as 3, April gives
    // 12, so page 0; December gives 20, so page 8; January gives 9. The entries are out of order,
    // so a page cannot be taken from the position in the list.
    answer(reply(Json::array({
        entry(1, 1, "100"),
        entry(3, 3, "300"),
        entry(4, 4, "400"),     // April of last year: the oldest page
        entry(12, 12, "1200"),  // December of last year
        entry("2", 2, "200"),   // a month written as text
        entry(5, 50, "first"),
        entry(5, 5, "500"),
        entry(13, 13, "1300"),
        entry(0, 99, "0x"),
        entry("三月", 98, "text"),
        {{"invest_count", 97}},
        nullptr,
        7,
    })));
    const auto countOn = [this](int index) { return page(index).at(0); };
    EXPECT_EQ(countOn(9), "投标数量: 1");
    EXPECT_EQ(countOn(10), "投标数量: 2");
    EXPECT_EQ(countOn(11), "投标数量: 3");
    EXPECT_EQ(countOn(0), "投标数量: 4");
    EXPECT_EQ(countOn(1), "投标数量: 5");
    EXPECT_EQ(page(1).at(3), "均投标金额: ￥500");
    EXPECT_EQ(countOn(8), "投标数量: 12");
    // June to November had no entry. Their staying empty also shows that the months 13, 0 and "三月"
    // were not moved onto some other page.
    for (int empty : {2, 3, 4, 5, 6, 7}) EXPECT_EQ(page(empty), kEmptyPage) << empty;

    // Stepped back to April of last year, the caption and the page agree.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(driver.tap(screen->leftBtn));
    EXPECT_EQ(screen->yearlabel->text(), "2015年4月");
    EXPECT_EQ(screen->scrollView->contentOffset().x, 0);
    EXPECT_TRUE(screen->leftBtn->hidden);
}

TEST_F(FinancialStatisticsTest, InJanuaryTheLeftButtonLeadsToDecemberOfLastYear) {
    // Moves only the clock; the time given to serveTime still says March 2016. The captions below
    // therefore show that the page follows the clock.
    setToday("2017-01-20");
    open();
    EXPECT_EQ(driver.textOf(*screen->leftBtn), "12月");
    EXPECT_EQ(screen->yearlabel->text(), "2017年1月");
    // December comes first in the list but lands on page (12 - 1 + 11) modulo 12 = 10, just before
    // January on page 11. The caption has to step back a year along with it.
    answer(reply(Json::array({entry(12, 6, "600"), entry(1, 1, "100")})));
    ASSERT_TRUE(driver.tap(screen->leftBtn));
    EXPECT_EQ(screen->yearlabel->text(), "2016年12月");
    EXPECT_EQ(page(10).at(0), "投标数量: 6");
    EXPECT_EQ(page(11).at(0), "投标数量: 1");
}

// The swipe handler: the pages take no touches and the screen is not their
// delegate, so no swipe reaches it and it is called directly. The month
// becomes the number (from 1) of the page the pages rest on, whole pages
// only; the button past an end hides, and the titles and the caption follow.
TEST_F(FinancialStatisticsTest, ASettledSwipeTakesTheMonthFromThePage) {
    open();
    answer(reply(Json::array({entry(3, 4, "3000")})));
    EXPECT_EQ(screen->scrollView->delegate(), nullptr);
    struct Case {
        double pages;
        std::int64_t monthnum;
        bool leftHidden;
        bool rightHidden;
        const char* caption;
        const char* left;
        const char* right;
    };
    // The offset 5.6 tells cutting from rounding: cut to 5 it gives month 6, rounded it would give
    // 7. At the ends the button titles wrap, so month 1 has 12月 on its left and month 12 has 1月 on
    // its right.
    const Case cases[] = {
        {0, 1, true, false, "2016年1月", "12月", "2月"},
        {5.6, 6, false, false, "2016年6月", "5月", "7月"},
        {10, 11, false, false, "2016年11月", "10月", "12月"},
        {11, 12, false, true, "2016年12月", "11月", "1月"},
    };
    const double width = screen->scrollView->bounds().width();
    for (const Case& c : cases) {
        // Both buttons are shown again before each case, so one that is hidden afterwards was
        // hidden by this call and not by the case before.
        screen->leftBtn->hidden = false;
        screen->rightBtn->hidden = false;
        // Setting the offset does not stand in for the end of a swipe: with no delegate set, the
        // handler has to be called by hand.
        screen->scrollView->setContentOffset(kit::Point{c.pages * width, 0});
        screen->scrollViewDidEndDecelerating(*screen->scrollView);
        EXPECT_EQ(screen->pager.monthnum, c.monthnum) << c.pages;
        EXPECT_EQ(screen->leftBtn->hidden, c.leftHidden) << c.pages;
        EXPECT_EQ(screen->rightBtn->hidden, c.rightHidden) << c.pages;
        EXPECT_EQ(screen->yearlabel->text(), c.caption) << c.pages;
        EXPECT_EQ(driver.textOf(*screen->leftBtn), c.left) << c.pages;
        EXPECT_EQ(driver.textOf(*screen->rightBtn), c.right) << c.pages;
    }
    EXPECT_EQ(transport->count(), 1u);
}

// Figures of the wrong kind read as the load values; a "list" that is no
// list fills nothing but still opens the months.
TEST_F(FinancialStatisticsTest, OddRepliesShowTheLoadValues) {
    struct Case {
        const char* name;
        Json body;
    };
    // Each changed field goes wrong in its own way: one is missing, one is null, one is an object.
    // The count "7" is a number written as text and must still read as 7, and the untouched amount
    // "1" shows that one bad field does not spoil its neighbours.
    Json partial = entry(3, 0, "1");
    partial.erase("average_loan_amount");
    partial["invest_count"] = "7";
    partial["invest_amount"] = nullptr;
    partial["invest_fee_back"] = Json::object();
    const Case cases[] = {
        {"list null", {{"error", -1}, {"list", nullptr}}},
        {"list an object", {{"error", "-1"}, {"list", {{"month", 3}}}}},
        {"list missing", {{"error", "-1"}}},
        {"odd figures", reply(Json::array({partial}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answer(c.body);
        EXPECT_EQ(labelCount(), 72u);
        EXPECT_EQ(page(0), kEmptyPage);
        EXPECT_TRUE(screen->leftBtn->userInteractionEnabled);
        // Wrapped in a string to compare the characters, since == on two plain char pointers
        // compares addresses.
        if (std::string(c.name) == "odd figures") {
            EXPECT_EQ(page(11), (Lines{"投标数量: 7", "均借款标金额: 0", "均借款期限(月): 3",
                                       "均投标金额: ￥1", "投标总金额: ￥0", "均投资回报率: 0"}));
        } else {
            EXPECT_EQ(page(11), kEmptyPage);
        }
        // Each round presents a new page, so the old one has to leave the opener first.
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(FinancialStatisticsTest, AFailureLeavesThePagesEmptyAndTheButtonsUntouchable) {
    // Three ways to get no figures: the server answers with an error code, the request fails on
    // the way, or it is cancelled. The first shows the server's own message, the second a fixed
    // text, and the third stays silent.
    enum class Failure { Refused, Transport, Cancelled };
    struct Case {
        const char* name;
        Failure failure;
        const char* banner;  // nullptr: none
    };
    const Case cases[] = {
        {"refused", Failure::Refused, "查询失败"},
        {"transport", Failure::Transport, "服务器维护中"},
        {"cancelled", Failure::Cancelled, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the banner of the previous case; otherwise the cancelled case, which expects
        // none, would see the one from the timeout.
        kit::Banner::shared()->dismiss();
        open();
        if (c.failure == Failure::Refused) {
            answer({{"error", "-2"}, {"msg", "查询失败"}});
        } else {
            transport->failLast(c.failure == Failure::Transport ? kit::Error::timedOut()
                                                                : kit::Error::cancelled());
            drain();
        }
        EXPECT_EQ(labelCount(), 0u);
        EXPECT_FALSE(driver.tap(screen->leftBtn));
        EXPECT_EQ(screen->yearlabel->text(), "2016年3月");
        if (c.banner) {
            EXPECT_EQ(driver.banner().text, c.banner);
        } else {
            EXPECT_FALSE(driver.banner().visible);
        }
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(FinancialStatisticsTest, OfflineOrSignedOutNothingIsSent) {
    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    opener->dismissViewController(false);
    drain();

    kit::Reachability::setNetworkAvailable(true);
    // A new delegate on which no user was set stands for being signed out. The network is back by
    // now, so the alert comes from the missing user and not from the connection.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
}

TEST_F(FinancialStatisticsTest, BackDismissesAndAReplyInFlightIsDropped) {
    open();
    auto back = screen->navigationItem()->leftBarButtonItem();
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    // Leaving the page must cancel its request. The reply sent afterwards checks that nothing is
    // filled in or shown even if an answer still turns up.
    EXPECT_TRUE(transport->wasCancelled(0));
    answer(reply(Json::array({entry(3, 4, "3000")})));
    EXPECT_EQ(labelCount(), 0u);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace financial_statistics_view_controller_test
}  // namespace mw

/*
 * Opens a screen of promotion income with twelve month pages side by side and checks that each row
 * of a reply lands on the page of its own month. The fixture sets the served time and the device
 * clock to noon on 15 March 2016 in GMT+8, which makes page 11 March 2016 and page 0 April 2015.
 * open() pushes the screen, which sends one request, answer() replies to the latest request, and
 * page() finds the labels by where they lie in the scroll view. Malformed replies, failures and
 * missing logins follow.
 */
#include "account/income_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/extension_member_view_controller.h"
#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace income_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Lines = std::vector<std::string>;

// Takes JSON values so that a test can pass a number, a text or null for the same field. The
// effective and invalid counts are fixed at 3 and "1", so a filled page differs from the zeros of
// an empty one in all its lines.
Json row(const Json& year, const Json& month, const Json& spread, const Json& reward) {
    return {{"year", year},
            {"month", month},
            {"spread_user_account", spread},
            {"effective_user_account", 3},
            {"invalid_user_account", "1"},
            {"cps_reward", reward}};
}

Json reply(const Json& rows) {
    return {{"error", "-1"}, {"msg", ""}, {"page", {{"page", rows}}}};
}

// The lines of a month for which no row came. The bonus is a plain 0, since rewards are shown as
// they were sent, "12.50" and 8 alike, and not brought to two decimals.
const Lines kEmptyPage{"推广会员数: 0", "有效会员数: 0", "无效会员数: 0", "CPS奖金: ￥0"};

class IncomeTest : public testing::NetTestCase {
  protected:
    IncomeTest() {
        kit::Application::shared().reset();
        // The served time carries no zone and the clock is parsed in GMT+8, which is also the
        // device zone, so both name the same moment and the current month is March whichever one
        // is read.
        serveTime(R"({"time":"2016-03-15 12:00:00"})");
        clock().set(*kit::parseDate("2016-03-15 12:00", "yyyy-MM-dd HH:mm", kit::TimeZone::gmt8()));
        logIn("1");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~IncomeTest() override {
        // The banner is shared, and several tests end with one showing.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // An empty value leaves a user with an id but without a login flag, a case apart from having
    // no user at all. The call also puts the fixture's delegate back after a test has replaced it.
    void logIn(const Text& isLogin) {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        user->isLogin = isLogin;
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As it is meant to show: pushed onto a navigation stack.
    void open() {
        // Replaces the pointer to the former screen; tests that open several times pop to the root
        // first, so only one such screen is on the stack.
        screen = kit::make<IncomeViewController>();
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    // Page n covers x from n * width up to, but not including, (n + 1) * width; with a width of
    // 320, page 11 would run from 3520 to 3840. The labels are then sorted by y, so the result
    // follows the lines from top to bottom and not the order in which the views were added.
    Lines page(int page) const {
        const double width = screen->scrollView->bounds().width();
        std::vector<std::shared_ptr<kit::Label>> labels;
        for (const auto& view : screen->scrollView->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            if (label && label->frame().x() >= page * width && label->frame().x() < (page + 1) * width)
                labels.push_back(label);
        }
        std::sort(labels.begin(), labels.end(),
                  [](const auto& a, const auto& b) { return a->frame().y() < b->frame().y(); });
        Lines texts;
        for (const auto& label : labels) texts.push_back(label->text());
        return texts;
    }
    // Four labels on each of twelve pages make 48 once a reply has been read, and there are none
    // before that.
    std::size_t labelCount() const {
        return static_cast<std::size_t>(std::count_if(
            screen->scrollView->subviews().begin(), screen->scrollView->subviews().end(),
            [](const auto& view) { return std::dynamic_pointer_cast<kit::Label>(view) != nullptr; }));
    }

    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation =
        kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
    std::shared_ptr<IncomeViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(IncomeTest, LoadedInMarchShowsTheCurrentMonthAndAsksOnce) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("96"));
    EXPECT_EQ(transport->last().parameter("body"), Text(""));
    EXPECT_EQ(transport->last().parameter("id"), Text("10086"));

    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "我的推广收入");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_FALSE(bar->translucent);
    EXPECT_EQ(bar->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 16));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::rgb(245, 245, 245));

    EXPECT_EQ(screen->dateTime->text(), "2016年3月");
    // The left button is named after the month it leads to; the right one is hidden because no
    // month follows the current one.
    EXPECT_EQ(driver.textOf(*screen->leftBut), "2月");
    EXPECT_TRUE(screen->rightBut->hidden);
    const double width = screen->view()->bounds().width();
    EXPECT_EQ(screen->scrollView->frame(), kit::Rect(0, 136, width, 155));
    // The screen opens on the last of the twelve pages, eleven widths in.
    EXPECT_EQ(screen->scrollView->contentOffset().x, 11 * width);
    EXPECT_EQ(labelCount(), 0u);
    // The buttons step before the reply too.
    ASSERT_TRUE(driver.tap(screen->leftBut));
    EXPECT_EQ(screen->dateTime->text(), "2016年2月");

    EXPECT_EQ(screen->detailButton->frame(), kit::Rect((width - 150) / 2, 320, 150, 30));
    EXPECT_EQ(screen->detailButton->backgroundColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
    EXPECT_EQ(screen->detailButton->layer.cornerRadius, 3);
    ASSERT_TRUE(driver.tapButton("查看明细"));
    // Lets the push transition finish before the top of the stack is read.
    driver.advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<ExtensionMemberViewController>(navigation->topViewController()),
              nullptr);
}

TEST_F(IncomeTest, ElevenTapsReachTheOldestMonthAndBackPops) {
    open();
    // Eleven steps back from March 2016 cross the year's end and stop at April 2015, the page at
    // offset 0, where the left button has nothing more to lead to.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(driver.tap(screen->leftBut));
    EXPECT_EQ(screen->dateTime->text(), "2015年4月");
    EXPECT_TRUE(screen->leftBut->hidden);
    EXPECT_EQ(screen->scrollView->contentOffset().x, 0);
    ASSERT_TRUE(driver.tap(screen->rightBut));
    EXPECT_FALSE(screen->leftBut->hidden);
    EXPECT_EQ(screen->dateTime->text(), "2015年5月");

    auto back = screen->navigationItem()->leftBarButtonItem();
    EXPECT_EQ(back->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    driver.advance(1);
    EXPECT_NE(navigation->topViewController(), screen);
    // The request was never answered, so it was still in flight when the screen was popped.
    EXPECT_TRUE(transport->wasCancelled(0));
}

// The rows land on their own months though the user stepped back two months
// before the reply came; April (last year's) the oldest page, the later of two
// rows for a month wins, and rows without a calendar month are passed over.
TEST_F(IncomeTest, ALateReplyFillsThePagesOfItsOwnMonths) {
    open();
    ASSERT_TRUE(driver.tap(screen->leftBut));
    ASSERT_TRUE(driver.tap(screen->leftBut));
    // A row's page is 11 less the months between it and March 2016: January is two back and goes
    // to page 9, December 2015 three back to 8, and April 2015 eleven back to 0. The second
    // January row, with 10 members, replaces the first with 9. Month 13, a null month, a month in
    // words and the bare text find no page.
    answer(reply(Json::array({
        row("2016", 3, 5, "12.50"),
        row("2016", 1, 9, "1.00"),
        row(2015, 4, 2, 8),
        row("2015", 12, 7, "0.5"),
        row("2016", 1, 10, "2.00"),
        row("2016", "2", 6, "3"),
        row("2016", 13, 99, "x"),
        row("2016", nullptr, 98, "x"),
        row("2016", "二月", 97, "x"),
        "not a row",
    })));
    // The reply fills the pages but does not move the user, who stays on January.
    EXPECT_EQ(screen->dateTime->text(), "2016年1月");
    EXPECT_EQ(labelCount(), 48u);
    EXPECT_EQ(page(11), (Lines{"推广会员数: 5", "有效会员数: 3", "无效会员数: 1", "CPS奖金: ￥12.50"}));
    EXPECT_EQ(page(10).at(0), "推广会员数: 6");
    EXPECT_EQ(page(9), (Lines{"推广会员数: 10", "有效会员数: 3", "无效会员数: 1", "CPS奖金: ￥2.00"}));
    EXPECT_EQ(page(8).at(0), "推广会员数: 7");
    EXPECT_EQ(page(0), (Lines{"推广会员数: 2", "有效会员数: 3", "无效会员数: 1", "CPS奖金: ￥8"}));
    for (int empty = 1; empty < 8; ++empty) EXPECT_EQ(page(empty), kEmptyPage) << empty;
    // The oldest month comes first in the array too, and a year sent as the number 2015 is kept as
    // text.
    EXPECT_EQ(screen->collectionArrays[0].dateTime, Text("2015"));
    // After the fill these label members point to the last page, the current month, 80 points in
    // from its left edge.
    EXPECT_EQ(screen->incomeMember->frame(),
              kit::Rect(11 * screen->scrollView->bounds().width() + 80, 15, 200, 30));
    EXPECT_EQ(screen->cpsBonus->font(), kit::Font::named("Arial", 14));
}

TEST_F(IncomeTest, BadRepliesNeverCrashAndShowZeros) {
    // The month is the current one but the year is null and the count is an array, so nothing of
    // this row may show on page 11.
    const Json odd = {{"year", nullptr}, {"month", 3}, {"spread_user_account", Json::array()}};
    const Json cases[] = {
        {{"error", "-1"}, {"page", nullptr}},
        {{"error", "-1"}, {"page", {{"page", nullptr}}}},
        {{"error", "-1"}, {"page", {{"page", {{"month", 3}}}}}},
        {{"error", "-1"}},
        reply(Json::array({odd})),
    };
    for (const Json& body : cases) {
        SCOPED_TRACE(body.dump());
        open();
        answer(body);
        // An error code of "-1" counts as success whatever the page looks like, so all labels are
        // built, with zeros.
        EXPECT_EQ(labelCount(), 48u);
        EXPECT_EQ(page(11), kEmptyPage);
        // Popped after each reply, so the next one meets a new screen without labels.
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(IncomeTest, FailuresLeaveThePagesEmpty) {
    open();
    answer({{"error", "-3"}, {"msg", "无推广记录"}});
    EXPECT_EQ(driver.banner().text, "无推广记录");
    // Unlike a malformed page, a refusal builds no labels at all, not even zeros.
    EXPECT_EQ(labelCount(), 0u);
    navigation->popToRootViewController(false);
    drain();
    kit::Banner::shared()->dismiss();

    open();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(labelCount(), 0u);
    navigation->popToRootViewController(false);
    drain();

    kit::Reachability::setNetworkAvailable(false);
    open();
    // The two requests are those of the first two openings; the third was stopped before it
    // reached the transport.
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(IncomeTest, WithoutASignedInUserOnlyTheBannerShows) {
    // Put in place before open(), because the screen looks for its user while loading; without one
    // it builds neither buttons nor pages, and the pointers stay null.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "未登录");
    EXPECT_EQ(screen->leftBut, nullptr);
    EXPECT_EQ(screen->scrollView, nullptr);
    navigation->popToRootViewController(false);
    drain();

    // A user whose login flag is unset is still asked for, but shown nothing.
    logIn(std::nullopt);
    open();
    // The user's id is enough for the request to go out, while the pages also need the login flag.
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(screen->scrollView, nullptr);
    // The reply arrives at a screen without a scroll view and must be taken without touching the
    // views that were never built.
    answer(reply(Json::array({row("2016", 3, 5, "1")})));
    EXPECT_EQ(driver.banner().text, "未登录");
}

}  // namespace
}  // namespace income_view_controller_test
}  // namespace mw

/*
 * Checks the "我的加息劵" coupon list: its order and row states, paging, giving a coupon to another
 * user, and its behaviour on failures and odd replies. A test opens the screen in a window,
 * answers the list request (OPT "182") through the transport, and then reads the model, the cells
 * and the banner. Giving away sends a second kind of request (OPT "181") that can overlap with a
 * list reload, so tests keep track of which request they answer. Unused coupons, status 1, are
 * placed before the others, so row numbers refer to that order and not to the reply's.
 */
#include "info/rate_increase_vc.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "info/rate_increase_cell.h"
#include "kit/net/error.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace mw {
namespace rate_increase_vc_test {
namespace {

using kit::Json;

// The id and status are Json so that a test can send them as text, number or null, the forms the
// screen has to read alike.
Json coupon(const Json& id, const Json& status, const std::string& endTime = "2026-06-30 23:59:59") {
    return {{"id", id},
            {"user_id", "10086"},
            {"active_no", "ACT-1"},
            {"start_time", "2024-01-01 00:00:00"},
            {"end_time", endTime},
            {"status", status},
            {"type", "1"}};
}

// The total is given apart from the rows and need not match their number, since it is the total
// that decides whether another page is offered. The default "4" offers none.
Json page(const Json& rows, const Json& total = "4") {
    return {{"error", "-1"}, {"msg", ""}, {"rateIncreaseList", rows}, {"total", total}};
}

// States [2, 1, 3, 1] in reply order.
Json mixedPage(const Json& total = "4") {
    // One id is text and the others are numbers, so the reading of both is covered whenever this
    // page is used.
    return page(
        Json::array({coupon(801, "2", "2026-01-31 23:59:59"), coupon(802, "1", "2026-02-28 23:59:59"),
                     coupon("803", "3", "2026-03-31 23:59:59"), coupon(804, "1", "2026-04-30 23:59:59")}),
        total);
}

class RateIncreaseTest : public testing::EventsTestCase {
  protected:
    void open() {
        screen = kit::make<RateIncreaseVC>();
        navigation = showInWindow(screen);
    }
    // Answers the latest request, so open() must have sent one. It builds a new screen each time,
    // which lets a test loop over replies without carrying rows along.
    void openWith(const Json& reply) {
        open();
        respondLast(reply);
    }
    // Reads the screen's records rather than its cells, so the order covers rows that are scrolled
    // out of view as well.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& record : screen->dataArray) out.push_back(record->interestId);
        return out;
    }
    // The table is laid out so that the row has a cell, and then the cell itself, so that its
    // button has its final frame before it is tapped or hit-tested.
    std::shared_ptr<RateIncreaseCell> cell(int row) {
        screen->listView->layoutIfNeeded();
        auto found =
            std::dynamic_pointer_cast<RateIncreaseCell>(screen->listView->cellForRowAtIndexPath({0, row}));
        if (found) found->layoutIfNeeded();
        return found;
    }
    // Either control may be absent, for example the footer when no next page is offered, and an
    // absent one counts as not refreshing.
    bool refreshing() const {
        auto header = kit::RefreshHeader::of(*screen->listView);
        auto footer = kit::LoadMoreFooter::of(*screen->listView);
        return (header && header->isRefreshing()) || (footer && footer->isRefreshing());
    }
    // "赠送" on `row`, then the recipient typed and "确定".
    [[nodiscard]] bool give(int row, const std::string& recipient) {
        auto shown = cell(row);
        if (!shown || !driver.tap(shown->optBtn)) return false;
        auto alert = driver.topAlert();
        if (!alert) return false;
        // The field the alert shows the user.
        const auto field = kit::testing::Driver(alert).find<kit::TextField>();
        // For an empty recipient the field is left untouched, which is how a user would confirm
        // without typing.
        if (!recipient.empty() && !driver.type(field, recipient)) return false;
        const bool tapped = driver.tapAlertButton("确定");
        drain();
        // True means that "确定" was pressed, not that a request went out: an empty recipient also
        // gives true, though the screen sends nothing.
        return tapped;
    }

    std::shared_ptr<RateIncreaseVC> screen;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(RateIncreaseTest, OpeningAsksPageOneOnceAndShowsUnusedCouponsFirst) {
    open();
    // An assertion, because the lines below read and answer this one request.
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "182"}, {"userId", "10086"}, {"currPage", "1"}}));
    EXPECT_EQ(screen->title(), "我的加息劵");
    EXPECT_TRUE(refreshing());
    for (const char* column : {"年利率", "到期时间", "状态", "操作"})
        EXPECT_NE(driver.findByText(column), nullptr);

    respondLast(mixedPage());
    EXPECT_FALSE(refreshing());
    // The reply's states are 2, 1, 3, 1. The unused 802 and 804 move to the front and the rest
    // follow, and within both parts the reply's order is kept.
    EXPECT_EQ(ids(), (std::vector<std::string>{"802", "804", "801", "803"}));
    struct Row {
        const char* endTime;
        const char* state;
        bool canGive;
    };
    // Listed in the order shown on screen, not in the order of the reply.
    const Row rows[] = {{"2026-02-28 23:59:59", "未使用", true},
                        {"2026-04-30 23:59:59", "未使用", true},
                        {"2026-01-31 23:59:59", "已使用", false},
                        {"2026-03-31 23:59:59", "已赠送", false}};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(row);
        ASSERT_NE(shown, nullptr);
        // The reply carries no rate, so this text does not come from the coupon data and is the
        // same in all four rows.
        EXPECT_EQ(shown->rateLabel->text(), "2.4%");
        EXPECT_EQ(shown->endTimeLabel->text(), rows[row].endTime);
        EXPECT_EQ(shown->stateLabel->text(), rows[row].state);
        EXPECT_EQ(shown->optBtn->isEnabled(), rows[row].canGive);
        EXPECT_EQ(shown->optBtn->backgroundColor->alpha, rows[row].canGive ? 1.0 : 0.4);
        EXPECT_EQ(shown->optBtn->currentTitle(), "赠送");
    }
    // Nothing asked a second time.
    drain();
    EXPECT_EQ(transport->count(), 1u);
}

// A row draws one "赠送": the one its coupon enables or not. Nothing lies
// beneath it to show through or take a finger, so a used or given coupon's
// button reads faded and a tap on it offers nothing.
TEST_F(RateIncreaseTest, EachRowDrawsOneGiveButtonAndAUsedCouponsTakesNoTap) {
    openWith(mixedPage());
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        auto shown = cell(row);
        ASSERT_NE(shown, nullptr);
        int buttons = 0;
        // A named std::function, because a lambda cannot call itself by name otherwise. It is
        // captured by reference and walks the whole view tree, so a second button nested at any
        // depth is counted.
        std::function<void(const kit::View&)> count = [&](const kit::View& view) {
            for (const auto& child : view.subviews()) {
                const auto* button = dynamic_cast<const kit::Button*>(child.get());
                if (button && button->currentTitle() == "赠送") ++buttons;
                count(*child);
            }
        };
        count(*shown);
        EXPECT_EQ(buttons, 1);
        // The button's bounds are turned into window coordinates, so the hit test starts at the
        // window as a finger would. The button must be the view found even when it is disabled.
        const kit::Rect place = shown->optBtn->convertRect(shown->optBtn->bounds(), window.get());
        EXPECT_EQ(window->hitTest({place.midX(), place.midY()}), shown->optBtn);
        // The two unused coupons are sorted into rows 0 and 1.
        const bool canGive = row < 2;
        EXPECT_EQ(shown->optBtn->isEnabled(), canGive);
        if (!canGive) {
            (void)driver.tap(shown->optBtn);
            drain();
            EXPECT_TRUE(driver.alerts().empty());
        }
    }
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(RateIncreaseTest, AnUnknownStateShowsNoTextAndMayBeGiven) {
    // Neither 5 nor null is one of the three states that have a text. The button is disabled for
    // used and given coupons, so these two keep it enabled.
    openWith(page(Json::array({coupon(805, "5"), coupon(806, nullptr)})));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(cell(row)->stateLabel->text(), "");
        EXPECT_TRUE(cell(row)->optBtn->isEnabled());
    }
    // Neither counts as unused for the order: they stay as sent.
    EXPECT_EQ(ids(), (std::vector<std::string>{"805", "806"}));
}

TEST_F(RateIncreaseTest, OnlyATotalOfTwentyOrMoreOffersTheNextPage) {
    struct Case {
        Json total;
        bool offered;
    };
    // Twenty is the first total that offers more, as text or as a number. Null and text that is
    // not a number offer nothing. Four rows arrive in all cases, so the row count plays no part.
    const Case cases[] = {{"19", false}, {"20", true}, {21, true}, {nullptr, false}, {"二十", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.dump());
        openWith(mixedPage(c.total));
        EXPECT_EQ(kit::LoadMoreFooter::of(*screen->listView) != nullptr, c.offered);
    }
}

TEST_F(RateIncreaseTest, PagesAppendAndAPullDownStartsAgainFromPageOne) {
    openWith(mixedPage("24"));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    // Page one was answered, so the pull-up asks for the page after it.
    EXPECT_EQ(lastSent()["currPage"], "2");
    respondLast(page(Json::array({coupon(821, "2"), coupon(822, "1")}), "24"));
    // The new rows are appended and the whole list is ordered again: 822 is unused and joins 802
    // and 804 at the front, while 821 goes behind 801 and 803.
    EXPECT_EQ(ids(), (std::vector<std::string>{"802", "804", "822", "801", "803", "821"}));
    EXPECT_FALSE(refreshing());

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(lastSent()["currPage"], "1");
    respondLast(mixedPage("24"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"802", "804", "801", "803"}));

    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    // Two again, not three: the pull-down also set the page count back.
    EXPECT_EQ(lastSent()["currPage"], "2");
    respondLast(page(Json::array(), "24"));
    EXPECT_EQ(bannerText(), "没有更多数据");
    // An empty later page shows the banner and keeps the rows, whereas an empty first page clears
    // them, as the next test shows.
    EXPECT_EQ(ids().size(), 4u);
    EXPECT_FALSE(refreshing());
}

TEST_F(RateIncreaseTest, AnEmptyFirstPageEmptiesTheList) {
    openWith(mixedPage());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    respondLast(page(Json::array()));
    // A pull-down asks for the first page, so its empty answer replaces the four rows.
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(screen->listView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(bannerText(), "没有更多数据");
}

TEST_F(RateIncreaseTest, AnEmptyFirstPageIsAskedAgainByTheNextPullUp) {
    openWith(mixedPage("24"));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    respondLast(page(Json::array(), "24"));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    drain();
    // An empty first page does not count as loaded, so the pull-up asks for page 1 again and not
    // for page 2. The total of 24 keeps the footer there to be pulled.
    EXPECT_EQ(lastSent()["currPage"], "1");
    respondLast(page(Json::array({coupon(821, "2")}), "24"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"821"}));
}

TEST_F(RateIncreaseTest, TheThirdRowsButtonGivesTheThirdRowsCoupon) {
    // Three unused coupons in a row and one used: the button has to find its own row's coupon, not
    // the first or the last one that can be given.
    openWith(page(Json::array({coupon(811, "1"), coupon(812, "1"), coupon(813, "1"), coupon(814, "2")})));
    auto third = cell(2);
    ASSERT_TRUE(driver.tap(third->optBtn));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "赠送加息劵");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    auto field = kit::testing::Driver(alert).find<kit::TextField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field, alert->textFieldAtIndex(0));
    EXPECT_EQ(field->placeholder, "请输入赠送人的用户名或手机号");
    EXPECT_EQ(field->returnKeyType, kit::ReturnKeyType::Done);
    ASSERT_TRUE(driver.type(field, "li_na88"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    drain();
    // The coupon's id was a number in the reply and goes back as text.
    EXPECT_EQ(
        lastSent(),
        (Params{{"OPT", "181"}, {"userId", "10086"}, {"rateIncrease", "813"}, {"userName", "li_na88"}}));

    respondLast({{"error", "-1"}, {"msg", "赠送成功"}});
    EXPECT_EQ(bannerText(), "赠送成功");
    // Out of the unused part, before the used one it stood before.
    EXPECT_EQ(ids(), (std::vector<std::string>{"811", "812", "813", "814"}));
    // No new list is answered here, so the row changes its state from the give-away's reply alone.
    EXPECT_EQ(cell(2)->stateLabel->text(), "已赠送");
    EXPECT_FALSE(cell(2)->optBtn->isEnabled());
}

TEST_F(RateIncreaseTest, TheRecipientIsSentAsTypedAndAnEmptyOneIsRefusedHere) {
    openWith(mixedPage());
    struct Case {
        const char* typed;
        const char* sends;  // nullptr: nothing is sent
    };
    // Only the empty text is refused on the device. Three spaces, a leading space and the
    // characters "&" and "=" reach the server unchanged, since nothing is trimmed or escaped in
    // the parameter.
    const Case cases[] = {
        {"", nullptr}, {"   ", "   "}, {" 13900139000", " 13900139000"}, {"a&b=c", "a&b=c"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A banner left by the previous case could otherwise pass for this one's.
        dismissBanner();
        const std::size_t before = transport->count();
        ASSERT_TRUE(give(0, c.typed));
        if (!c.sends) {
            EXPECT_EQ(transport->count(), before);
            EXPECT_EQ(bannerText(), "输入的用户名为空");
            // No request was sent, so there is none to answer.
            continue;
        }
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(lastSent()["userName"], c.sends);
        respondLast({{"error", "-8"}, {"msg", "赠送的用户不存在"}});
        EXPECT_EQ(bannerText(), "赠送的用户不存在");
        // A refusal leaves the coupon unused, which is also what lets the next case give the first
        // row again.
        EXPECT_EQ(screen->dataArray.front()->status, 1);
    }
    // "取消" sends nothing.
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tap(cell(0)->optBtn));
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    EXPECT_EQ(transport->count(), before);
}

TEST_F(RateIncreaseTest, AGiveAwayAnsweredAfterAPullDownOnlyShowsItsBanner) {
    openWith(mixedPage());
    ASSERT_TRUE(give(0, "zhao_lei"));
    // Requests are numbered from zero, so the latest is count - 1. The number is kept because the
    // pull-down sends another request, after which respondLast() would reach that one instead.
    const std::size_t giveAway = transport->count() - 1;
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    // The list is answered before the give-away, so the late success finds rows that were loaded
    // after it was sent.
    respondLast(mixedPage());
    // The message is empty, so the banner falls back to the screen's own "赠送成功".
    respond(giveAway, {{"error", "-1"}, {"msg", ""}});
    EXPECT_EQ(bannerText(), "赠送成功");
    // The fresh rows are the server's word: 802 stays unused until it says otherwise.
    EXPECT_EQ(ids(), (std::vector<std::string>{"802", "804", "801", "803"}));
    EXPECT_EQ(screen->dataArray.front()->status, 1);

    // A later pull-down shows the fresh page and no second "赠送成功".
    dismissBanner();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    respondLast(page(Json::array({coupon(801, "2"), coupon(802, "3")})));
    EXPECT_EQ(bannerText(), "");
    // 802 now comes as given, so there is no unused coupon to move up and the reply's order
    // stands.
    EXPECT_EQ(ids(), (std::vector<std::string>{"801", "802"}));
}

TEST_F(RateIncreaseTest, FailuresShowTheirTextAndEndTheRefresh) {
    openWith(mixedPage());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    respondLast({{"error", "-8"}, {"msg", "请先登录"}});
    EXPECT_EQ(bannerText(), "请先登录");
    EXPECT_EQ(ids().size(), 4u);
    EXPECT_FALSE(refreshing());

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    // The banner shows a fixed text for a transport failure, not the error's own "timed out",
    // while a refusal above shows the server's message.
    transport->failLast(kit::Error::net(kit::Error::TimedOut, "timed out"));
    drain();
    EXPECT_EQ(bannerText(), "服务器维护中");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(ids().size(), 4u);
    EXPECT_FALSE(refreshing());

    // Without network nothing goes, nothing shows, and the pull does not stay stuck.
    dismissBanner();
    kit::Reachability::setNetworkAvailable(false);
    // Taken after the network is switched off, so an unchanged count shows that the pull sent
    // nothing.
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(transport->count(), before);
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(bannerText(), "");
}

TEST_F(RateIncreaseTest, LeavingCancelsTheRequestSilently) {
    // An empty screen lies underneath, because a navigation container needs something to go back
    // to. It sends nothing itself, so the coupon list's request is number 0.
    auto root = kit::make<kit::ViewController>();
    navigation = showInWindow(root);
    screen = kit::make<RateIncreaseVC>();
    navigation->pushViewController(screen, false);
    drain();
    ASSERT_EQ(transport->count(), 1u);
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(0));
    // The cancelled request must not be reported as a failure, which would show a banner on the
    // screen the user went back to.
    EXPECT_EQ(bannerText(), "");
}

TEST_F(RateIncreaseTest, BadRepliesShowAnEmptyListAndNeverCrash) {
    // The list is missing, null, a text, an array with members that are not coupons, and a coupon
    // with fields of the wrong type. The last reply has to stay last: its screen is still open
    // after the loop, where its numeric end time is checked.
    const Json replies[] = {
        {{"error", "-1"}},
        {{"error", "-1"}, {"rateIncreaseList", nullptr}, {"total", nullptr}},
        {{"error", "-1"}, {"rateIncreaseList", "none"}, {"total", "x"}},
        {{"error", -1}, {"rateIncreaseList", Json::array({nullptr, 7, Json::object()})}, {"total", 3}},
        {{"error", "-1"},
         {"rateIncreaseList", Json::array({{{"id", nullptr}, {"end_time", 20260101}, {"status", true}}})}},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        openWith(reply);
        // Asking for the cells makes the screen fill them, so odd values go through the display
        // code as well as the parsing.
        for (int row = 0; row < screen->listView->numberOfRowsInSection(0); ++row)
            ASSERT_NE(cell(row), nullptr);
    }
    // Numbers for text read as their text.
    EXPECT_EQ(cell(0)->endTimeLabel->text(), "20260101");
}

TEST_F(RateIncreaseTest, WithoutAUserIdItAsksNothing) {
    // Covers a user whose id is empty and then no user at all; both are told to log in.
    for (const bool withUser : {true, false}) {
        if (withUser)
            logIn("");
        else
            app->userInfo = nullptr;
        open();
        EXPECT_EQ(transport->count(), 0u);
        EXPECT_EQ(bannerText(), "请先登录");
        // The screen stops before it builds the table, so code that runs on this path must not
        // expect one.
        EXPECT_EQ(screen->listView, nullptr);
        dismissBanner();
    }
}

}  // namespace
}  // namespace rate_increase_vc_test
}  // namespace mw

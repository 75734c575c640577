/*
 * Drives the screen of a running auction, where the seller sees the time left and the highest bid
 * and can close the deal. The screen loads its details when opened, runs a countdown from the end
 * it is given, and on a confirmed close sends a second request, leaves, and posts a notification
 * for the list behind it. The fixture sets the clock and counts requests from the moment the
 * screen opens, so a test can open it many times and still speak of request 0 and 1. Loading comes
 * first, then closing with its failures, then the links to three further pages.
 */
#include "transfer/tranfering_debt_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "transfer/auction_record_two_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace tranfering_debt_view_controller_test {
namespace {

using Json = kit::Json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// 2024-07-01 15:00:00 in GMT+0800, and a little more: the countdown counts
// from the whole second.
constexpr double kNow = 1719817200;

// Both values are Json rather than strings, so that a test can pass null, an array or a bare
// number where the server would normally send text.
Json details(const Json& end, const Json& highest = "1500.00") {
    return {{"error", "-1"}, {"msg", ""}, {"bidRemainTime", end}, {"hightestBid", highest}};
}

// Gives each test a logged-in user, a clock at a known second and a navigation stack with `opener`
// at the bottom. `page` and `first` belong to the screen opened last, so open() has to run before
// the helpers that use them.
class TranferingDebtTest : public testing::NetTestCase {
  protected:
    TranferingDebtTest() {
        kit::Application::shared().reset();
        clock().set(kNow + 0.4);
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        logIn();
    }
    ~TranferingDebtTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::AlertView::reset();
        kit::Application::shared().reset();
    }

    // Logging in or out replaces the whole application delegate. A delegate without userInfo is
    // what counts as logged out.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    void open() {
        // Taken before the screen exists, so that its first request gets index 0 however many
        // earlier screens have sent.
        first = transport->count();
        page = kit::make<TranferingDebtViewController>();
        page->sign = "ts-8102";
        page->bidName = "小微企业经营贷款第18期";
        page->receivedAmount = "14500";
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(std::size_t index, const Json& reply) {
        transport->respond(first + index, 200, "text/plain", reply.dump());
        drain();
    }
    // Insists on exactly one request before answering, so a screen that loads twice fails here and
    // not in a later count.
    void openWith(const Json& reply) {
        open();
        ASSERT_EQ(sentCount(), 1u);
        answer(0, reply);
    }
    // Popping the screen and resetting `page` gives up both references the fixture knows of, so
    // the screen can be destroyed before the next open(). The banner goes too, or the next case
    // would read its text.
    void leave() {
        navigation->popToRootViewController(false);
        drain();
        page.reset();
        kit::Banner::shared()->dismiss();
        transport->abandonPending();
    }
    // The query as sent, sorted, without the signature.
    Pairs sent(std::size_t index) const {
        Pairs out;
        for (const auto& pair : transport->request(first + index).query) {
            if (pair.first != "_t" && pair.first != "_s") out.push_back(pair);
        }
        // Sorting makes the result independent of the order in which the parameters were added.
        // Expected lists must be sorted as well, by bytes: "OPT" comes before "body" because
        // capitals sort first.
        std::sort(out.begin(), out.end());
        return out;
    }
    // The end `seconds` after the present (whole seconds), as operation 47 writes it.
    std::string endIn(double seconds, const std::string& tail = ".0") {
        // Rounding the clock down takes off the 0.4 s the fixture adds. endIn(90) at 15:00:00.4
        // gives "2024-07-01 15:01:30.0", exactly 90 whole seconds ahead.
        return kit::formatDate(std::floor(clock().now()) + seconds, "yyyy-MM-dd HH:mm:ss",
                               kit::TimeZone::gmt8()) +
               tail;
    }
    // Requests sent since the screen was opened.
    std::size_t sentCount() const { return transport->count() - first; }
    // A hidden banner reads as empty, so text left over from an earlier one is not mistaken for a
    // new message.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // "成交" up to the confirmation's "确定".
    void confirmClose() {
        // Needs a loaded bid of at least 1 and a deal still open, since otherwise the tap brings
        // no confirmation and the check below stops here.
        ASSERT_TRUE(driver.tapButton("成交"));
        ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
        ASSERT_TRUE(driver.tapAlertButton("确定"));
        drain();
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<TranferingDebtViewController> page;
    // The transport's index of the screen's first request.
    std::size_t first = 0;
    kit::testing::Driver driver;
};

// ---- Loading

TEST_F(TranferingDebtTest, LoadsTheAuctionBySignAndShowsTheTimeLeftAndTheHighestBid) {
    open();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(sent(0), (Pairs{{"OPT", "47"}, {"body", ""}, {"sign", "ts-8102"}}));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "详情");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_NE(driver.findByText("竞拍剩余时间: "), nullptr);
    EXPECT_NE(driver.findByText("目前最高竞价: "), nullptr);
    // Until the reply comes both values are blank, with no unit and no "expired" text.
    EXPECT_EQ(page->bidRemainTime->text(), "");
    EXPECT_EQ(page->hightestBid->text(), "");
    EXPECT_EQ(page->dealBtn->frame(), kit::Rect((page->view()->bounds().width() - 120) / 2, 200, 120, 30));

    answer(0, details(endIn(86400)));
    EXPECT_EQ(page->bidRemainTime->text(), "1天0小时0分0秒");
    // The unit once, after one blank.
    EXPECT_EQ(page->hightestBid->text(), "1500.00 元");
    EXPECT_FALSE(driver.banner().visible);
    // One tick takes 86400 s down to 86399 s, which is 23 h, 59 min and 59 s; the days stay in the
    // text as 0.
    advance(1);
    EXPECT_EQ(page->bidRemainTime->text(), "0天23小时59分59秒");
    EXPECT_DOUBLE_EQ(page->time(), 86399);
}

// The end as the server may send it; anything without an end leaves the
// label empty with no countdown, and the highest bid shows in every case.
TEST_F(TranferingDebtTest, TheCountdownReadsTheEndItIsGiven) {
    // The end is written when the screen opens, from the clock of that moment.
    using End = std::function<Json()>;
    // Returns a function and not the text, because the clock moves on with each case: an end
    // written while the table is built would be seconds too early for the later ones.
    const auto in = [this](double seconds, const std::string& tail = ".0") {
        return End([this, seconds, tail] { return Json(endIn(seconds, tail)); });
    };
    const auto fixed = [](const Json& end) { return End([end] { return end; }); };
    struct Case {
        const char* name;
        End end;
        const char* first;
        const char* second;  // one second later
        bool running;
    };
    // For example, 3723 s is 3600 + 120 + 3, shown as 1 hour, 2 minutes, 3 seconds. The short end
    // keeps 16 characters, which cuts off the seconds. A text that cannot be read counts as
    // expired, while a value that is no text at all leaves the label empty.
    const Case cases[] = {
        {"90 s ahead", in(90), "0天0小时1分30秒", "0天0小时1分29秒", true},
        {"no tail", in(90, ""), "0天0小时1分30秒", "0天0小时1分29秒", true},
        {"a longer tail", in(3723, ".000+08"), "0天1小时2分3秒", "0天1小时2分2秒", true},
        {"past", in(-3600), "已过期", "已过期", false},
        {"this very second", in(0), "已过期", "已过期", false},
        // Shorter than a whole time: read as it is, it does not read.
        {"short", [this] { return Json(endIn(90).substr(0, 16)); }, "已过期", "已过期", false},
        {"not a time", fixed("soon"), "已过期", "已过期", false},
        {"null", fixed(nullptr), "", "", false},
        {"an array", [this] { return Json::array({endIn(90)}); }, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith(details(c.end()));
        EXPECT_EQ(page->bidRemainTime->text(), c.first);
        EXPECT_EQ(page->hightestBid->text(), "1500.00 元");
        // Not running covers two states: a countdown that was never made, and one that exists but
        // has stopped.
        EXPECT_EQ(page->countdown != nullptr && page->countdown->isRunning(), c.running);
        advance(1);
        EXPECT_EQ(page->bidRemainTime->text(), c.second);
        leave();
    }
    // Here the members are absent altogether rather than null. The bid then shows just its unit
    // after the blank.
    Json missing = details(nullptr);
    missing.erase("bidRemainTime");
    missing.erase("hightestBid");
    openWith(missing);
    EXPECT_EQ(page->bidRemainTime->text(), "");
    EXPECT_EQ(page->hightestBid->text(), " 元");
    EXPECT_EQ(page->countdown, nullptr);
}

TEST_F(TranferingDebtTest, TheCountdownStopsAtItsEndAndWhenTheScreenIsGone) {
    openWith(details(endIn(2)));
    EXPECT_EQ(page->bidRemainTime->text(), "0天0小时0分2秒");
    advance(1);
    EXPECT_EQ(page->bidRemainTime->text(), "0天0小时0分1秒");
    advance(1);
    EXPECT_EQ(page->bidRemainTime->text(), "已过期");
    EXPECT_FALSE(page->countdown->isRunning());
    // Five more seconds past the end must change nothing; a countdown still ticking would take the
    // time below 0.
    advance(5);
    EXPECT_EQ(page->bidRemainTime->text(), "已过期");
    EXPECT_DOUBLE_EQ(page->time(), 0);
    leave();

    // Covered by another screen it goes on; gone, nothing keeps it.
    openWith(details(endIn(86400)));
    // Opens another page over this one. The three seconds spent there still count: 86400 - 3
    // leaves 23 h, 59 min and 57 s.
    ASSERT_TRUE(driver.tapRow(page->detailsTable, 0, 0));
    advance(3);
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(page->bidRemainTime->text(), "0天23小时59分57秒");
    // Weak pointers, so that the test itself does not keep the two objects alive. The second that
    // passes after leave() would let a timer that still held the countdown show itself.
    std::weak_ptr<TranferingDebtViewController> screen = page;
    std::weak_ptr<EndTimeCountdown> countdown = page->countdown;
    leave();
    advance(1);
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(countdown.expired());
}

// The time left is the clock's: a trip to the background, with no tick,
// counts at the next tick.
TEST_F(TranferingDebtTest, TimeAwayWithoutTicksCountsOnReturn) {
    struct Case {
        double away;
        const char* shown;  // at the tick on return
        const char* next;   // a tick later
    };
    // A day is left at the load, a day less a second at the first tick.
    const Case cases[] = {
        {3600, "0天22小时59分59秒", "0天22小时59分58秒"},
        {86398, "0天0小时0分1秒", "已过期"},
        {86399, "已过期", "已过期"},
        {200000, "已过期", "已过期"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        openWith(details(endIn(86400)));
        advance(1);
        ASSERT_EQ(page->bidRemainTime->text(), "0天23小时59分59秒");
        spendInBackground(c.away);
        EXPECT_EQ(page->bidRemainTime->text(), c.shown);
        advance(1);
        EXPECT_EQ(page->bidRemainTime->text(), c.next);
        leave();
    }
}

// The check for a user comes before any request, so nothing is sent and the login alert is the
// sole alert on screen.
TEST_F(TranferingDebtTest, WithoutAUserItAsksForALoginAndSendsNothing) {
    logOut();
    open();
    EXPECT_EQ(sentCount(), 0u);
    const auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
}

// Three failures, shown in different ways: a refusal puts the server's message in the banner, a
// timeout shows no banner, and without network no request goes out and the banner says so.
TEST_F(TranferingDebtTest, ARefusedOrFailedLoadShowsNothingNew) {
    openWith({{"error", "-8"}, {"msg", "该债权转让不存在"}});
    EXPECT_EQ(bannerText(), "该债权转让不存在");
    EXPECT_EQ(page->bidRemainTime->text(), "");
    EXPECT_EQ(page->hightestBid->text(), "");
    leave();

    open();
    transport->fail(first, kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(page->hightestBid->text(), "");
    leave();

    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(bannerText(), "无可用网络");
}

// ---- Closing the deal

TEST_F(TranferingDebtTest, NoCloseWithoutABid) {
    // Before the details came.
    open();
    ASSERT_TRUE(driver.tapButton("成交"));
    EXPECT_EQ(bannerText(), TranferingDebtViewController::kNoBid);
    EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
    leave();

    struct Case {
        Json highest;
        bool asks;
    };
    // The bid must be at least 1: 0.99 is refused and 1.00 asks. The amount may be text or a
    // number; null, an array, an empty text and one that is no number count as no bid.
    const Case cases[] = {{"0.00", false},        {"0.99", false},   {nullptr, false},
                          {Json::array(), false}, {"", false},       {"abc", false},
                          {"1.00", true},         {"1500.00", true}, {1500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest.dump());
        openWith(details(endIn(90), c.highest));
        ASSERT_TRUE(driver.tapButton("成交"));
        // Exactly one of the two appears, the confirmation or the banner. The request count stays
        // at the single load, since nothing may be sent before the confirmation.
        EXPECT_EQ(kit::AlertView::visibleAlerts().size(), c.asks ? 1u : 0u);
        EXPECT_EQ(bannerText(), c.asks ? "" : TranferingDebtViewController::kNoBid);
        kit::AlertView::reset();
        EXPECT_EQ(sentCount(), 1u);
        leave();
    }
}

// The message repeats the bid as the server wrote it, with the unit directly behind it, unlike the
// label, which puts a blank between. After a cancel `dealStatu` is still true, which means the
// deal can still be closed.
TEST_F(TranferingDebtTest, TheConfirmationNamesTheBidAndItsCancelSendsNothing) {
    openWith(details(endIn(90)));
    ASSERT_TRUE(driver.tapButton("成交"));
    const auto alert = kit::AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "确认成交");
    EXPECT_EQ(alert->message, "您是否确定以 1500.00元 转让此债权？");
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    EXPECT_EQ(sentCount(), 1u);
    EXPECT_TRUE(page->dealStatu);
}

// Closed: the banner, "已经成交" for another tap in the meantime, then the
// screen leaves and only then tells the list.
TEST_F(TranferingDebtTest, AClosedDealLeavesAndThenTellsTheList) {
    // Notes which page is on top at the moment of the post. A post made before the pop would be
    // recorded as "screen".
    std::vector<std::string> topAtPost;
    kit::NotificationCenter::defaultCenter().addObserver(
        opener, "markupSuccess", [&](const kit::Notification&) {
            topAtPost.push_back(navigation->topViewController() == opener ? "list" : "screen");
        });
    openWith(details(endIn(90)));
    confirmClose();
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(sent(1), (Pairs{{"OPT", "158"}, {"body", ""}, {"sign", "ts-8102"}}));

    // A close is read as a close, whatever members it carries.
    Json closed = details(endIn(10), "9.00");
    closed["msg"] = "成交成功";
    answer(1, closed);
    EXPECT_EQ(bannerText(), "成交成功");
    EXPECT_FALSE(page->dealStatu);
    EXPECT_EQ(page->hightestBid->text(), "1500.00 元");
    EXPECT_EQ(page->bidRemainTime->text(), "0天0小时1分30秒");

    // Half of the 0.6 s delay. A tap now finds the deal closed: it brings a banner instead of a
    // confirmation, and the count of 2 at the end shows that no further request went out.
    advance(0.3);
    ASSERT_TRUE(driver.tapButton("成交"));
    EXPECT_EQ(bannerText(), TranferingDebtViewController::kAlreadyClosed);
    EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_TRUE(topAtPost.empty());

    advance(0.3);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(topAtPost, std::vector<std::string>{"list"});
    EXPECT_EQ(sentCount(), 2u);
}

// Gone back before the delay is out: the list still hears of the close.
TEST_F(TranferingDebtTest, TheListHearsOfACloseEvenAfterAnEarlyBack) {
    openWith(details(endIn(90)));
    confirmClose();
    // The success reply starts the delay. Leaving right after it drops the screen, so the pending
    // post must not depend on the screen being alive.
    answer(1, {{"error", "-1"}, {"msg", "成交成功"}});
    leave();
    // Cleared after leaving, so the names checked below are those posted during the delay.
    kit::NotificationCenter::defaultCenter().clearLog();
    advance(0.6);
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().postedNames(),
              std::vector<std::string>{"markupSuccess"});
    EXPECT_EQ(navigation->topViewController(), opener);
}

// The bids opened in the moment before the screen leaves: it still goes back
// to the list, taking the bids with it.
TEST_F(TranferingDebtTest, AClosedDealGoesBackToTheListOverAPageOpenedMeanwhile) {
    openWith(details(endIn(90)));
    confirmClose();
    answer(1, {{"error", "-1"}, {"msg", "成交成功"}});
    kit::NotificationCenter::defaultCenter().clearLog();
    // The first link leads to the bids, which then cover this screen while its delay is still
    // running.
    ASSERT_TRUE(driver.tapRow(page->detailsTable, 0, 0));
    advance(kit::ViewController::transitionDuration);
    ASSERT_NE(std::dynamic_pointer_cast<AuctionRecordTwoViewController>(navigation->topViewController()),
              nullptr);
    // Together with the transition this goes past the delay, so the leaving has been triggered by
    // now. A plain pop of the top page would take away the bids and leave this screen; going back
    // to the list has to remove both.
    advance(TranferingDebtViewController::kLeaveDelay);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().postedNames(),
              std::vector<std::string>{"markupSuccess"});
}

// Every way a close can fail leaves it open for another try at once:
// refused, without network, and after a failed transport, which the ledger of
// changes says did not finish (a close made already is refused when repeated)
// while the screen reads the details again.
TEST_F(TranferingDebtTest, AFailedCloseCanBeTriedAgain) {
    enum class Way { Refused, TransportFailure, NoNetwork };
    struct Case {
        Way way;
        std::string banner;
    };
    // The text for a failed transport is taken from the change ledger's own wording for operation
    // 158, so the test follows it if the words change.
    const Case cases[] = {
        {Way::Refused, "该债权暂无用户竞拍，不能成交"},
        {Way::TransportFailure, change_words::lost(*changeKindOf("158"))},
        {Way::NoNetwork, "无可用网络"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        openWith(details(endIn(90)));
        if (c.way == Way::NoNetwork) kit::Reachability::setNetworkAvailable(false);
        confirmClose();
        // The load is one request and the close a second. Without network the close never reaches
        // the transport, so the count stays at 1.
        const std::size_t sentSoFar = c.way == Way::NoNetwork ? 1u : 2u;
        ASSERT_EQ(sentCount(), sentSoFar);
        if (c.way == Way::Refused) answer(1, {{"error", "-8"}, {"msg", "该债权暂无用户竞拍，不能成交"}});
        if (c.way == Way::TransportFailure) {
            transport->fail(first + 1, kit::Error::timedOut());
            drain();
        }
        EXPECT_EQ(bannerText(), c.banner);
        EXPECT_TRUE(page->dealStatu);
        EXPECT_TRUE(page->dealBtn->isEnabled());
        EXPECT_EQ(page->hightestBid->text(), "1500.00 元");
        // Longer than the 0.6 s delay of a successful close, so a screen that wrongly began to
        // leave would be gone by now.
        advance(1);
        EXPECT_EQ(navigation->topViewController(), page);

        kit::Reachability::setNetworkAvailable(true);
        // The index the repeated close will have. After a refusal it is 2, behind the load and the
        // first close; without network it is 1; after a failed transport the second load takes
        // index 2 and moves the close to 3.
        std::size_t sent158 = sentSoFar;
        if (c.way == Way::TransportFailure) {
            // The close may have been made: the screen asks for the details again.
            ASSERT_EQ(sentCount(), sentSoFar + 1);
            EXPECT_EQ(sent(sentSoFar), (Pairs{{"OPT", "47"}, {"body", ""}, {"sign", "ts-8102"}}));
            ++sent158;
        }
        // After a failed transport the second load is still unanswered here, and it must not hold
        // up the new attempt.
        confirmClose();
        EXPECT_EQ(sentCount(), sent158 + 1);
        EXPECT_EQ(sent(sent158), (Pairs{{"OPT", "158"}, {"body", ""}, {"sign", "ts-8102"}}));
        if (c.way == Way::TransportFailure) {
            // The answer to that load arrives after the second close was sent, and its bid still
            // replaces the old one.
            answer(sentSoFar, details(endIn(80), "1600.00"));
            EXPECT_EQ(page->hightestBid->text(), "1600.00 元");
        }
        leave();
    }
}

// The user is lost between the load and the close. The confirmation still appears; the user is
// checked after it, so the login alert takes its place, no close is sent and the deal stays open.
TEST_F(TranferingDebtTest, ClosingWithoutAUserAsksForALoginAndSendsNothing) {
    openWith(details(endIn(90)));
    logOut();
    confirmClose();
    EXPECT_EQ(sentCount(), 1u);
    const auto alert = kit::AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_TRUE(page->dealStatu);
}

// ---- The links

TEST_F(TranferingDebtTest, TheThreeLinksHandTheSignOn) {
    // Offline from the start, so neither this screen nor the pages it opens leave requests
    // waiting. The links work from the sign alone and need no loaded details.
    kit::Reachability::setNetworkAvailable(false);
    open();
    const kit::Rect bounds = page->view()->bounds();
    // The table is 110 high and starts 115 above the lower edge, which leaves 5 points free
    // beneath it.
    EXPECT_EQ(page->detailsTable->frame(), kit::Rect(0, bounds.height() - 115, bounds.width(), 110));
    ASSERT_EQ(page->detailsTable->numberOfSections(), 3);
    std::vector<std::string> opened;
    for (int section = 0; section < 3; ++section) {
        const auto cell = page->detailsTable->cellForRowAtIndexPath({section, 0});
        ASSERT_NE(cell, nullptr);
        std::string seen = cell->textLabel()->text() + " → ";
        // tapRow takes the row first and then the section, the reverse of the index path above.
        // Each link is row 0 of a section of its own.
        ASSERT_TRUE(driver.tapRow(page->detailsTable, 0, section));
        advance(1);
        const auto top = navigation->topViewController();
        // Each page type adds its own word and the sign it was given. A page of any other type
        // adds nothing, so the text ends at the arrow and the final comparison fails.
        if (auto s = std::dynamic_pointer_cast<AuctionRecordTwoViewController>(top)) {
            seen += "bids " + s->creditorId;
        } else if (auto s = std::dynamic_pointer_cast<CreditorRightTransferDetailsViewController>(top)) {
            seen += "details " + s->sign;
        } else if (auto s = std::dynamic_pointer_cast<TransferloanStandardDetailsViewController>(top)) {
            seen += "loan " + s->sign;
        }
        opened.push_back(seen);
        // The row must not stay highlighted, so the selection has to be gone by the time the
        // opened page is on top.
        EXPECT_TRUE(page->detailsTable->indexPathsForSelectedRows().empty());
        navigation->popViewController(false);
        drain();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"竞拍记录 → bids ts-8102", "债权转让详情 → details ts-8102",
                                                "转让的借款标详情 → loan ts-8102"}));
}

}  // namespace
}  // namespace tranfering_debt_view_controller_test
}  // namespace mw

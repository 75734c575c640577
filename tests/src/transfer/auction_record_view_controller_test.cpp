/*
 * Runs the bid list of one transfer against a scripted transport and checks what the user ends up
 * seeing. A test pushes the screen with `open`, which sends the request, then scripts the reply
 * with `answer` or a transport failure, and reads table cells, banner, alerts and the top of the
 * navigation stack. The login state lives in the shared application delegate, so a test sets it
 * before `open` when the page's layout depends on it. Work is queued, hence the `drain` after the
 * steps that start some.
 */
#include "transfer/auction_record_view_controller.h"

#include <gtest/gtest.h>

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
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "loan_share_expectations.h"
#include "screen/auction_record_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "transfer/auction_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace auction_record_view_controller_test {
namespace {

using Json = kit::Json;

// 2024-06-30 23:30:00 UTC: 2024-07-01 in GMT+0800.
constexpr double kLateJune = 1719790200000.0;

// The fixture starts with nobody logged in; tests that need a user call `logIn` themselves. The
// list test relies on this, as it shows that the bids load without a user.
class AuctionRecordTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The members declared below have default initialisers, so window and navigation already exist
    // when this body runs. The shared objects are reset first, so that no delegate or share setup
    // from an earlier test leaks in.
    AuctionRecordTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Banner, share kit and application outlive the fixture, so they are cleared here. This also
    // runs when a failed ASSERT has left the test early.
    ~AuctionRecordTest() override {
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::Application::shared().reset();
    }

    // Being logged in means having a delegate that carries a user; `setDelegate(nullptr)` is the
    // way back to logged out.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Both fields are set before the push, because the page reads them as it loads: the id goes
    // into the first request and `outTimeNum` helps decide on the bid bar. The default 0 stands
    // for an open auction. After the drain the request is in the transport, ready for `answer`.
    void open(std::int64_t outTimeNum = 0) {
        records = kit::make<AuctionRecordViewController>();
        records->creditorId = "9001";
        records->outTimeNum = outTimeNum;
        navigation->pushViewController(records, false);
        drain();
    }
    // Replies to the latest request only, so each further reply needs a new request first. The
    // drain lets the screen take the reply in before the test looks at it.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Null when the table has no cell there or one of another type, so a test asserts on the
    // result before reading its labels.
    std::shared_ptr<AuctionRecordCell> cell(int section) {
        return std::dynamic_pointer_cast<AuctionRecordCell>(
            records->listView->cellForRowAtIndexPath({section, 0}));
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // The root of the stack, so that going back has a screen to land on. It must stay declared
    // before `navigation`, whose initialiser uses it.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<AuctionRecordViewController> records;
    kit::testing::Driver driver;
};

// One request of page 1 at load, the bids one per section as sent: the
// amount unformatted, the day only, "00-00" without a usable time.
TEST_F(AuctionRecordTest, ListsEveryBidOncePerSectionWithItsDayOrNoTime) {
    // The expected days depend on the device zone, so it is pinned: 23:30 UTC is 07:30 on the next
    // day here.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    open();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), "32");
    EXPECT_EQ(transport->last().parameter("body"), "");
    EXPECT_EQ(transport->last().parameter("creditorId"), "9001");
    EXPECT_EQ(transport->last().parameter("currPage"), "1");
    EXPECT_FALSE(transport->last().parameter("pageSize"));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "竞拍记录");
    for (const char* heading : {"竞拍人", "竞拍出价", "竞拍时间"})
        EXPECT_NE(driver.findByText(heading), nullptr);

    // Offers and times come both as numbers and as strings. `std::to_string` of a double writes
    // "1719790200000.000000", so the time string has to be read as a decimal. The last of the six
    // entries is no object and gets no section.
    answer(
        {{"error", "-1"},
         {"list",
          {{{"name", "王**"}, {"offer_price", 9950.25}, {"time", {{"time", kLateJune}}}},
           {{"name", "li***"}, {"offer_price", "9900.00"}, {"time", {{"time", std::to_string(kLateJune)}}}},
           {{"name", "张*"}, {"offer_price", 9850}, {"time", nullptr}},
           {{"name", nullptr}, {"offer_price", nullptr}},
           {{"name", "陈**"}, {"offer_price", 9800}, {"time", {{"time", nullptr}}}},
           "not a bid"}}});
    struct Row {
        std::string name, bid, time;
    };
    // Five rows for six entries. A bid without name or offer still keeps its row with empty texts,
    // and "9900.00" keeps the zeros it was sent with.
    const std::vector<Row> expected{{"王**", "9950.25", "2024-07-01"},
                                    {"li***", "9900.00", "2024-07-01"},
                                    {"张*", "9850", "00-00"},
                                    {"", "", "00-00"},
                                    {"陈**", "9800", "00-00"}};
    // Fatal on a mismatch, since the loop below reads the table by the indexes of `expected`.
    ASSERT_EQ(records->listView->numberOfSections(), static_cast<int>(expected.size()));
    records->listView->layoutIfNeeded();
    for (std::size_t section = 0; section < expected.size(); ++section) {
        EXPECT_EQ(records->listView->numberOfRowsInSection(static_cast<int>(section)), 1);
        auto row = cell(static_cast<int>(section));
        ASSERT_NE(row, nullptr) << section;
        EXPECT_EQ(row->nameLabel->text(), expected[section].name) << section;
        EXPECT_EQ(row->bidLabel->text(), expected[section].bid) << section;
        EXPECT_EQ(row->timeLabel->text(), expected[section].time) << section;
    }
    EXPECT_EQ(records->listView->rectForRowAtIndexPath({1, 0}).height(), 35);
    // Grey name and time, the offer in orange.
    EXPECT_EQ(cell(0)->nameLabel->textColor, kit::Color::rgb(127, 127, 127));
    EXPECT_EQ(cell(0)->bidLabel->textColor, kit::Color::rgb(255, 142, 93));
    EXPECT_EQ(cell(0)->timeLabel->textColor, kit::Color::rgb(127, 127, 127));

    // A tap only deselects; nothing more is ever asked for.
    ASSERT_TRUE(driver.tapRow(records->listView, 0, 1));
    EXPECT_FALSE(records->listView->indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), records);
    EXPECT_EQ(transport->count(), 1u);
}

// The three columns lie on the row itself, each a third of the screen wide.
TEST_F(AuctionRecordTest, TheColumnsLieOnTheRowItself) {
    open();
    answer({{"error", "-1"}, {"list", {{{"name", "王**"}, {"offer_price", 9950.25}, {"time", nullptr}}}}});
    records->listView->layoutIfNeeded();
    auto row = cell(0);
    ASSERT_NE(row, nullptr);
    // On a screen 375 wide a third is 125, which puts the columns at 0, 125 and 250.
    const double third = mainScreenSize().width / 3;
    struct Column {
        const char* text;
        double x;
    };
    for (const Column& column : {Column{"王**", 0}, Column{"9950.25", third}, Column{"00-00", 2 * third}}) {
        SCOPED_TRACE(column.text);
        const auto shown = std::dynamic_pointer_cast<kit::Label>(driver.findByText(column.text));
        ASSERT_NE(shown, nullptr);
        // A frame is relative to its superview, so the x values checked next mean something only
        // if the label sits directly on the row.
        EXPECT_TRUE(shown->superview() == row) << "not on the row itself";
        EXPECT_EQ(shown->frame(), kit::Rect(column.x, 6, third, 20));
    }
}

// The same moment is the day of the device's zone.
TEST_F(AuctionRecordTest, TheDayIsTheDevicesZones) {
    // Five hours behind UTC the moment is 18:30, still on 30 June. `recordOf` is static, so no
    // screen is needed.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::fixed(-5 * 3600));
    const Json bid = {{"name", "王**"}, {"offer_price", 1}, {"time", {{"time", kLateJune}}}};
    EXPECT_EQ(AuctionRecordViewController::recordOf(kit::Value(bid)).time, "2024-06-30");
}

// An empty list keeps the table as it was; a refusal shows "msg"; no network
// shows "无可用网络"; a transport failure shows nothing.
TEST_F(AuctionRecordTest, EmptyListsAndFailuresLeaveTheTable) {
    open();
    answer({{"error", "-1"}, {"list", Json::array()}});
    EXPECT_EQ(records->listView->numberOfSections(), 0);
    EXPECT_FALSE(driver.banner().visible);
    for (const Json& bad : {Json{{"error", "-1"}}, Json{{"error", "-1"}, {"list", nullptr}},
                            Json{{"error", "-1"}, {"list", "x"}}}) {
        // Sends a new request for each bad reply, as the one before has been answered.
        records->initData();
        drain();
        answer(bad);
        EXPECT_EQ(records->listView->numberOfSections(), 0) << bad.dump();
        EXPECT_FALSE(driver.banner().visible) << bad.dump();
    }

    records->initData();
    drain();
    // An "error" other than "-1" is a refusal, even though the transport itself succeeded.
    answer({{"error", "-3"}, {"msg", "债权不存在"}});
    EXPECT_EQ(driver.banner().text, "债权不存在");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // Dismissed so that the check after the timeout can't be met by this older banner.
    kit::Banner::shared()->dismiss();

    records->initData();
    drain();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);

    kit::Reachability::setNetworkAvailable(false);
    records->initData();
    drain();
    // Shown without any reply being scripted.
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

// The bid bar shows only to a user while the auction is open, shortening the
// table, and opens the bidding screen for the same transfer.
TEST_F(AuctionRecordTest, TheBidBarOnlyForAUserWhileTheAuctionIsOpen) {
    struct Case {
        bool user;
        std::int64_t outTimeNum;
        bool bar;
    };
    // Taken from the first case, which has no bar. Keep a case without a bar first, or the later
    // heights are compared with a shortened table.
    std::optional<double> fullHeight;
    // The bar needs both a user and an `outTimeNum` other than 1; 2 counts as open just as 0 does.
    for (const Case c : {Case{false, 0, false}, Case{false, 1, false}, Case{true, 1, false},
                         Case{true, 0, true}, Case{true, 2, true}}) {
        // Undoes the login of the case before, and does so ahead of `open`, which builds the page
        // with or without the bar.
        kit::Application::shared().setDelegate(nullptr);
        if (c.user) logIn();
        open(c.outTimeNum);
        records->view()->layoutIfNeeded();
        EXPECT_EQ(records->tenderBtn != nullptr, c.bar) << c.user << c.outTimeNum;
        EXPECT_EQ(driver.findByText("我要竞拍") != nullptr, c.bar) << c.user << c.outTimeNum;
        // The bar shortens the table by 40.
        if (!fullHeight) fullHeight = records->listView->frame().height();
        // The table gives up 40 while the bar itself is 44 high, so the two numbers differ on
        // purpose of the checks here and below.
        EXPECT_EQ(records->listView->frame().height(), c.bar ? *fullHeight - 40 : *fullHeight)
            << c.user << c.outTimeNum;
        EXPECT_EQ(records->listView->frame().y(), 106);
        if (c.bar) {
            // At the page's foot, in sight.
            const kit::Rect bar = records->tenderBtn->superview()->frame();
            EXPECT_EQ(bar, kit::Rect(0, records->view()->bounds().height() - 44,
                                     records->view()->bounds().width(), 44));
            EXPECT_EQ(records->tenderBtn->frame(), kit::Rect(0, 0, 375, 44));
            EXPECT_EQ(records->tenderBtn->backgroundColor, kit::Color::rgb(0x18, 0xb1, 0x5f));
        }
        // Back to the opener, so that the next case starts from the same stack.
        navigation->popViewController(false);
        drain();
    }

    logIn();
    open(0);
    ASSERT_TRUE(driver.tapButton("我要竞拍"));
    drain();
    auto auction = std::dynamic_pointer_cast<AuctionViewController>(navigation->topViewController());
    ASSERT_NE(auction, nullptr);
    // The bidding screen has to receive the id that `open` gave to this page.
    EXPECT_EQ(auction->creditorId, "9001");
}

// Signed out by now: the re-login prompt, nothing pushed.
TEST_F(AuctionRecordTest, ABidAfterTheUserLeftAsksToLogIn) {
    // The user is there while the page is built, so the bar exists, and is gone before the tap.
    // The tap must therefore look up the user afresh instead of relying on the bar being visible.
    logIn();
    open(0);
    kit::Application::shared().setDelegate(nullptr);
    ASSERT_TRUE(driver.tapButton("我要竞拍"));
    drain();
    EXPECT_EQ(navigation->topViewController(), records);
    const auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
}

// Leaving cancels the outstanding request quietly; back pops.
TEST_F(AuctionRecordTest, LeavingCancelsTheRequest) {
    // Left unanswered, so request 0 is still out when the back button is tapped.
    open();
    auto back = records->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));
    // The cancellation ends the request with no message to the user.
    EXPECT_FALSE(driver.banner().visible);
}

// Goes through three stages on one page: logged out gives an alert and no sheet, logged in gives
// the sheet, and a failed share gives a banner with the failure's text.
TEST_F(AuctionRecordTest, ShareClickSharesTheLoanLinkUnderTheServer) {
    // The local `kit` hides the namespace only for plain uses; a name before `::` is looked up
    // among namespaces and types, so `kit::AlertView` below still works.
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    open();
    // No control of the page sends ShareClick, so it is called directly.
    records->ShareClick();
    drain();
    EXPECT_EQ(kit.lastSheet(), nullptr);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton(1));
    drain();

    logIn();
    records->ShareClick();
    drain();
    // Fatal, because the sheet is dereferenced right after.
    ASSERT_NE(kit.lastSheet(), nullptr);
    // The fixed bid text escaped as the query value it is.
    loan_share_expectations::expectLoanShare(
        *kit.lastSheet(),
        std::string(kBase) + "/front/invest/invest?bidId=%E7%AB%9E%E6%8B%8D%E8%AE%B0%E5%BD%95");
    // Scripted before the tap, so that the share started by the mail button meets the failure.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(driver.banner().text, "授权失败");
}

}  // namespace
}  // namespace auction_record_view_controller_test
}  // namespace mw

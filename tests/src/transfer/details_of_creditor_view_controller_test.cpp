/*
 * Drives the detail screen of one debt transfer from the outside: the fixture opens it in a
 * navigation stack, answers its requests with prepared JSON, taps its controls and reads the
 * labels, requests and pushed pages that result. open() pushes the screen, which sends the load;
 * answer() replies to the latest request; back() drops the screen so that a loop can start afresh.
 * Time comes from a manual clock, so countdowns and page transitions move on when a test calls
 * advance(). The application object, banner, share kit and image loader are shared between tests,
 * so the fixture resets them.
 */
#include "transfer/details_of_creditor_view_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/text_fit.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "messages/send_message_view_controller.h"
#include "net/change_kind.h"
#include "net/change_ledger.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "transfer/auction_record_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/borrower_info_view_controller.h"
#include "transfer/creditor_details_cell.h"
#include "transfer/report_two_view_controller.h"
#include "transfer/transfer_snapshot_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace details_of_creditor_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Screen = DetailsOfCreditorViewController;

// The width expected of the reason text and of the list once the auction has ended and both have
// moved up.
constexpr double kScreenWidth = 375;
// The message of the login prompt behind follow, star, report, mail and share. The auction button
// asks with a different message.
constexpr const char* kRelogin = "亲，未登录或登录过期，请重新登录！";

// Holds the window, the navigation stack and the screen under test, with helpers that open, answer
// and inspect it. A test that needs a user must call logIn() before open(), because the load
// carries the user's id.
class TransferDetailTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The members declared at the end of the class are already built when this body runs, so it
    // can use the window and the navigation stack. The shared objects are reset first, so that
    // nothing an earlier test left in them reaches the new screen.
    TransferDetailTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // This body runs before the members are destroyed, so the shared objects are cleared while the
    // window and the screen still exist.
    ~TransferDetailTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // The end of the auction `seconds` from the manual clock, as the server writes it.
    std::string endIn(double seconds) {
        // The text has whole seconds only, so the clock's fraction is dropped before the offset is
        // added. The zone is fixed at GMT+8 whatever the device is set to, which the test of
        // device zones relies on.
        return kit::formatDate(std::floor(clock().now()) + seconds, "yyyy-MM-dd HH:mm:ss",
                               kit::TimeZone::gmt8());
    }
    // Transfer 9001 as operation 31 answers it, ending a day and a bit ahead.
    Json loaded() {
        // Mixes numbers with numbers written as text, as in principal 10275.5 and maxOfferPrice
        // "9950.25", so that one load covers both forms. It has neither attentionId nor
        // attentionDebtId, which makes the user not followed and the transfer not kept until a
        // test adds them.
        Json reply = Json::parse(R"({
            "error": "-1", "msg": "",
            "creditorTitle": "个人消费周转借款债权转让", "creditorStatus": 1,
            "principal": 10275.5, "auctionBasePrice": 9800, "maxOfferPrice": "9950.25",
            "debtNo": "ZQ9001", "creditorReason": "资金周转，提前转让",
            "borrowerId": 3301, "borrowerheadImg": "/images/avatar.png", "borrowername": "李明华",
            "sign": "dt-sign-9001", "creditRating": "https://cdn.example/level3.png",
            "borrowSuccessNum": 12, "borrowFailureNum": "1", "repaymentNormalNum": 30, "repaymentOverdueNum": 2,
            "vipStatus": 1, "debtUserIdSign": "du-sign-3301",
            "amount": 50000, "corpus": "10000.00", "apr": 12.5, "receiveMoney": 11250, "hasReceiveMoney": 974.5,
            "remainReceiveMoney": 10275.5, "receiveCorpus": 9200.4, "hasOverdue": false,
            "receiveTime": "2024-08-01"
        })");
        // The end lies 90061 s ahead, which is 1 day, 1 hour, 1 minute and 1 second, so no unit of
        // the countdown is zero at the start. The ".0" adds a fraction of a second that the screen
        // must accept; other tests send the end without it.
        reply["remainTime"] = endIn(86400 + 3600 + 60 + 1) + ".0";
        return reply;
    }
    // Replaces a member or adds one that loaded() lacks, such as attentionId.
    Json loadedWith(const std::string& key, Json value) {
        Json reply = loaded();
        reply[key] = std::move(value);
        return reply;
    }
    // Leaves the member out altogether, which is a different input from a member that is present
    // and null.
    Json loadedWithout(const std::string& key) {
        Json reply = loaded();
        reply.erase(key);
        return reply;
    }
    // Builds a reply the screen takes as done, which is one whose error is "-1". Without a key no
    // id member is added; with a key and no id the member is there and null.
    static Json success(const std::string& message, const std::string& key = {}, Json id = nullptr) {
        Json reply{{"error", "-1"}, {"msg", message}};
        if (!key.empty()) reply[key] = std::move(id);
        return reply;
    }

    // Can also be called in the middle of a test, as the first load test does for its second pass.
    // The id "10086" comes back in the requests and the name "demo" on the report page.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        kit::Application::shared().setDelegate(app);
    }
    // The detail of transfer 9001, opened as the market opens it; loaded with
    // `reply` unless it is null.
    void open(const Json& reply) {
        // The id has to be set before the push, because the push leads to the load and the load
        // sends it.
        detail = kit::make<Screen>();
        detail->creditorId = "9001";
        detail->titleString = "个人消费周转借款债权转让";
        detail->rulingPriceStr = "¥9950.3";
        detail->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(detail, false);
        drain();
        // A null reply leaves the load unanswered, so that a test can reply later, reply out of
        // order or leave the page first.
        if (!reply.is_null()) answer(reply);
        // Clears whatever banner the load left, so a banner seen later belongs to the action under
        // test.
        kit::Banner::shared()->dismiss();
    }
    // Replies to the newest request. Where several are open and an older one has to be answered,
    // the tests use respond() with an index noted earlier.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Pops down to the opener and then lets go of the test's own pointer, so that nothing here
    // keeps the screen alive. With no screen open it does nothing, which lets a loop call it at
    // the top of its first pass.
    void back() {
        while (navigation->viewControllers().size() > 1) navigation->popViewController(false);
        drain();
        detail.reset();
    }
    // Lays the list out first so that the row exists. The result is null when the row is missing
    // or of another class, so callers check it or rely on an earlier check.
    std::shared_ptr<CreditorDetailsCell> userRow() {
        detail->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<CreditorDetailsCell>(
            detail->listView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    }
    // The two rows below the user are each alone in a section: 1 holds the transfer's figures and
    // 2 the bids.
    std::shared_ptr<kit::TableViewCell> linkRow(int section) {
        detail->listView->layoutIfNeeded();
        return detail->listView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section));
    }
    template <class T>
    std::shared_ptr<T> top() const {
        // Gives null when the page on top is of another class, so a failed check means the wrong
        // page or no page was pushed.
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }
    std::string starImage() const {
        return detail->collectBtn->imageForState(kit::ControlState::Normal)->name();
    }
    // True only while all four parts of the countdown are in the view tree, and false as soon as
    // one of them has been taken out.
    bool countdownShown() const {
        return detail->timeLabel->superview() && detail->timeBox->superview() &&
               detail->clockImage->superview() && detail->timeCaption->superview();
    }
    bool barShown() const { return detail->bottomBar->superview() != nullptr; }
    std::size_t sent() const { return transport->count(); }
    // The labels checked here have no names to reach them by, so they are found by the exact
    // corner they sit at, among the direct children of the view. "(none)" tells a label that is
    // not there from one whose text is empty.
    std::string labelText(const std::shared_ptr<kit::View>& root, const kit::Point& origin) const {
        for (const auto& view : root->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            if (label && label->frame().origin == origin) return label->text();
        }
        return "(none)";
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from the opener, which therefore has to be declared above it: members are initialised
    // in the order of their declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<Screen> detail;
    kit::testing::Driver driver;
};

// ---- Loading and showing

TEST_F(TransferDetailTest, LoadsTheTransferOnceWithTheUserWhenThereIsOne) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        if (loggedIn) logIn();
        const auto before = sent();
        open(nullptr);
        ASSERT_EQ(sent(), before + 1);
        const auto& load = transport->last();
        EXPECT_EQ(load.parameter("OPT"), Text("31"));
        EXPECT_EQ(load.parameter("body"), Text(""));
        EXPECT_EQ(load.parameter("id"), Text("9001"));
        // Logged out, the parameter has to be absent and not merely empty; nullopt compares equal
        // only to a parameter that was not sent.
        EXPECT_EQ(load.parameter("userId"), loggedIn ? Text("10086") : std::nullopt);
        answer(loaded());
        // Shown again after another screen: not loaded again.
        ASSERT_TRUE(driver.tap(detail->collectBtn));
        // Logged in, the star sends operation 73, so a second load on return would show as a 31
        // after it. Logged out, the star brings up the login prompt, which must be closed before
        // the navigation goes on.
        if (loggedIn) {
            answer(success("收藏成功", "attentionDebtId", "9501"));
        } else {
            ASSERT_TRUE(driver.tapAlertButton("取消"));
        }
        navigation->pushViewController(kit::make<kit::ViewController>(), false);
        navigation->popViewController(false);
        drain();
        EXPECT_EQ(transport->last().parameter("OPT"), Text(loggedIn ? "73" : "31"));
        back();
    }
}

TEST_F(TransferDetailTest, ShowsTheTransferItsUserAndTheRows) {
    open(loaded());
    EXPECT_EQ(detail->title(), "转让详情");
    EXPECT_EQ(detail->titleLabel->text(), "个人消费周转借款债权转让");
    EXPECT_EQ(detail->numberLabel->text(), "ZQ9001");
    EXPECT_EQ(detail->debtNo, "ZQ9001");
    EXPECT_EQ(detail->principalLabel->text(), "¥ 10275.5");
    // Amounts are shown as the reply wrote them: 9800 gains no decimals and the text "9950.25"
    // keeps its two.
    EXPECT_EQ(detail->basePriceLabel->text(), "¥ 9800");
    EXPECT_EQ(detail->maxPriceLabel->text(), "¥ 9950.25");
    EXPECT_EQ(detail->reasonView->text(), "资金周转，提前转让");
    EXPECT_EQ(detail->statusStr, "竞拍中");
    EXPECT_EQ(detail->timeLabel->text(), "1天1小时1分1秒");
    EXPECT_TRUE(barShown());
    EXPECT_EQ(detail->auctionBtn->titleForState(kit::ControlState::Normal), "我要竞拍");
    EXPECT_EQ(starImage(), "no_collection");

    ASSERT_EQ(detail->listView->numberOfSections(), 3);
    auto row = userRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), "cellid");
    // The row shows the first character of the name and a mask. The report and letter pages are
    // handed the full name.
    EXPECT_EQ(row->NameLabel->text(), "李***");
    EXPECT_EQ(row->vipView->image->name(), "member_vip");
    EXPECT_EQ(row->attentionBtn->titleForState(kit::ControlState::Normal), "+加关注");
    EXPECT_EQ(row->BorrowsucceedLabel->text(), "12");
    EXPECT_EQ(row->BorrowfailLabel->text(), "1");
    EXPECT_EQ(row->repaymentnormalLabel->text(), "30");
    EXPECT_EQ(row->repaymentabnormalLabel->text(), "2");
    EXPECT_EQ(row->ReportBtn->imageForState(kit::ControlState::Normal)->name(), "loan_report");
    EXPECT_EQ(row->MailBtn->imageForState(kit::ControlState::Normal)->name(), "Loan_mail");
    // The avatar's path joins the server's address; a full address stays.
    EXPECT_EQ(kit::ImageLoader::record(*row->HeadimgView)->url, "http://server.test/images/avatar.png");
    EXPECT_EQ(kit::ImageLoader::record(*row->LevelimgView)->url, "https://cdn.example/level3.png");
    ASSERT_NE(row->viewWithTag(Screen::kUserArrowTag), nullptr);

    EXPECT_EQ(linkRow(1)->textLabel()->text(), "转让标详情");
    EXPECT_EQ(linkRow(2)->textLabel()->text(), "竞拍记录");
    // Each arrow is tagged with the number of its section, so the tag also tells which row the
    // arrow was made for.
    auto snapshotArrow = std::dynamic_pointer_cast<kit::Button>(linkRow(1)->viewWithTag(1));
    auto recordsArrow = std::dynamic_pointer_cast<kit::Button>(linkRow(2)->viewWithTag(2));
    ASSERT_NE(snapshotArrow, nullptr);
    ASSERT_NE(recordsArrow, nullptr);
    EXPECT_EQ(snapshotArrow->imageForState(kit::ControlState::Normal)->name(), "expan_down_btn");
    EXPECT_EQ(recordsArrow->imageForState(kit::ControlState::Normal)->name(), "cell_more_btn");
    // A reload keeps one arrow per row.
    detail->listView->reloadData();
    EXPECT_EQ(linkRow(1)->viewWithTag(2), nullptr);
    EXPECT_EQ(userRow()->subviews().size(), row->subviews().size());

    // Status texts and the badge of a user without VIP.
    const std::vector<std::pair<Json, std::string>> statuses{
        {2, "等待认购"}, {"3", "已成功"}, {0, "等待确认"}, {nullptr, "等待确认"}};
    for (const auto& [status, text] : statuses) {
        // Closes the screen of the pass before, or of the first half of the test on the first
        // pass.
        back();
        Json reply = loadedWith("creditorStatus", status);
        reply["vipStatus"] = "0";
        open(reply);
        EXPECT_EQ(detail->statusStr, text) << status.dump();
        EXPECT_EQ(userRow()->vipView->image->name(), "member_no_vip");
    }
}

// The bar's title and the follow button's show whole and centred in the
// faces they are given after their titles, as the screen shows once loaded,
// before a touch lays it out again.
TEST_F(TransferDetailTest, TheButtonTitlesShowWholeAndCentred) {
    open(loaded());
    const std::pair<std::shared_ptr<kit::Button>, const char*> buttons[] = {
        {driver.findButton("我要竞拍"), "我要竞拍"}, {userRow()->attentionBtn, "+加关注"}};
    for (const auto& [button, title] : buttons) {
        SCOPED_TRACE(title);
        ASSERT_NE(button, nullptr);
        const auto label = button->titleLabel();
        // The text as drawn, which would differ from the title if the label were too narrow and
        // cut it short.
        EXPECT_EQ(kit::testing::shownText(*label), title);
        // Its frame holds the text and no more, so the text is where the frame is.
        EXPECT_EQ(label->frame().width(), kit::testing::textFit(*label).width);
        EXPECT_EQ(label->frame().midX(), button->bounds().midX());
        EXPECT_EQ(label->frame().midY(), button->bounds().midY());
        EXPECT_TRUE(driver.canReach(button)) << driver.lastRefusal();
    }
}

// Every member of the reply may be missing, null or of another type: the
// screen shows the empty case and keeps working.
TEST_F(TransferDetailTest, BadMembersShowTheEmptyCase) {
    // Seventeen members with four values each make 68 loads. For null the loop leaves the member
    // out; members that are present and null are tried together further down.
    const std::vector<Json> odd{nullptr, Json::array(), Json::object(), true};
    for (const char* key :
         {"creditorTitle", "principal", "debtNo", "creditorReason", "borrowername", "borrowerId",
          "borrowerheadImg", "creditRating", "borrowSuccessNum", "vipStatus", "sign", "debtUserIdSign",
          "amount", "apr", "hasOverdue", "receiveTime", "creditorStatus"}) {
        for (const auto& value : odd) {
            SCOPED_TRACE(std::string(key) + " " + value.dump());
            back();
            open(value.is_null() ? loadedWithout(key) : loadedWith(key, value));
            EXPECT_FALSE(driver.banner().visible);
            EXPECT_NE(userRow(), nullptr);
            // The end time is not among the members spoiled here, so the auction is still running
            // and the bar has to stay.
            EXPECT_TRUE(barShown());
        }
    }
    back();
    Json reply = loaded();
    for (const char* key : {"creditorTitle", "principal", "debtNo", "creditorReason", "borrowername",
                            "creditRating", "amount", "apr", "hasOverdue", "receiveTime"}) {
        reply[key] = nullptr;
    }
    open(reply);
    EXPECT_EQ(detail->titleLabel->text(), "");
    // The signs around a missing figure stay: the label keeps "¥ " with its space, the borrowed
    // amount "¥" and the yearly rate "%".
    EXPECT_EQ(detail->principalLabel->text(), "¥ ");
    EXPECT_EQ(detail->numberLabel->text(), "");
    EXPECT_EQ(detail->reasonView->text(), "");
    // An empty name still shows its mask.
    EXPECT_EQ(userRow()->NameLabel->text(), "***");
    // A reply without a rating is stored as "no" and not as an empty text.
    EXPECT_EQ(detail->creditRating, "no");
    EXPECT_EQ(detail->borrowingStr, "¥");
    EXPECT_EQ(detail->YearRateStr, "%");
    EXPECT_FALSE(detail->isoverdue);
    EXPECT_EQ(detail->timeStr, "");
}

// ---- The countdown

TEST_F(TransferDetailTest, TheCountdownIsTheSameInEveryDeviceZone) {
    // The server's text carries no zone. Read in the device's zone it would give a different
    // countdown in each pass, hours apart; all three must show the same 90061 s.
    for (const auto& zone :
         {kit::TimeZone::gmt8(), kit::TimeZone::fixed(0), kit::TimeZone::fixed(-5 * 3600)}) {
        SCOPED_TRACE(zone.identifier());
        kit::ScopedDeviceTimeZone device(zone);
        open(loaded());
        EXPECT_EQ(detail->timeLabel->text(), "1天1小时1分1秒");
        advance(1);
        EXPECT_EQ(detail->timeLabel->text(), "1天1小时1分0秒");
        back();
    }
}

TEST_F(TransferDetailTest, ASecondAheadCountsDownThenTheAuctionEnds) {
    // This end is written without the ".0" that loaded() adds, so both forms are seen to be read.
    open(loadedWith("remainTime", endIn(1)));
    EXPECT_EQ(detail->timeLabel->text(), "0天0小时0分1秒");
    EXPECT_TRUE(countdownShown());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(detail->outTimeNum, 0);
    advance(1);
    EXPECT_FALSE(countdownShown());
    EXPECT_FALSE(barShown());
    // The mark that the auction is over. It is handed on to the bids and borrower pages, as the
    // next test shows.
    EXPECT_EQ(detail->outTimeNum, 1);
    // With the countdown gone, the reason moves up to 80 and is 50 high, and the list starts at
    // 140, ten points below its end.
    EXPECT_EQ(detail->reasonView->frame(), kit::Rect(0, 80, kScreenWidth, 50));
    EXPECT_EQ(detail->listView->frame(), kit::Rect(0, 140, kScreenWidth, 800));
    EXPECT_FALSE(detail->countdown->isRunning());
    // Three more seconds make sure that nothing brings the bar back after the end.
    advance(3);
    EXPECT_FALSE(barShown());
}

TEST_F(TransferDetailTest, AnEndAlreadyPastEndsTheAuctionAtOnceAndIsHandedOn) {
    // Zero is the edge: an auction that ends at this very second has already ended.
    for (const double ago : {0.0, -1.0, -86400.0}) {
        SCOPED_TRACE(ago);
        open(loadedWith("remainTime", endIn(ago)));
        EXPECT_FALSE(countdownShown());
        EXPECT_FALSE(barShown());
        EXPECT_EQ(detail->outTimeNum, 1);
        // The countdown was created and has stopped. When the reply has no end in text form there
        // is no countdown object at all.
        EXPECT_FALSE(detail->countdown->isRunning());

        // The bids, pushed with animation, and the borrower, pushed without.
        ASSERT_TRUE(driver.tapRow(detail->listView, 0, 2));
        // This push is animated, so the page is looked for only after the transition's time has
        // passed.
        advance(kit::ViewController::transitionDuration);
        auto records = top<AuctionRecordViewController>();
        ASSERT_NE(records, nullptr);
        EXPECT_EQ(records->creditorId, "9001");
        EXPECT_EQ(records->outTimeNum, 1);
        navigation->popViewController(false);
        drain();
        ASSERT_TRUE(driver.tapRow(detail->listView, 0, 0));
        auto borrower = top<BorrowerInfoViewController>();
        ASSERT_NE(borrower, nullptr);
        // The reply has the id as the number 3301 and the page receives it as text.
        EXPECT_EQ(borrower->borrowerID, "3301");
        EXPECT_EQ(borrower->creditorId, "9001");
        EXPECT_EQ(borrower->outTimeNum, 1);
        // Nobody is logged in: the borrower's page asks for a login, and the
        // prompt lies over everything until it is turned down.
        ASSERT_NE(driver.topAlert(), nullptr);
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        back();
    }
}

TEST_F(TransferDetailTest, WithoutAReadableEndTime) {
    // No end as text: no countdown, the bar stays.
    for (const Json& remain :
         {Json(nullptr), Json(1719819000000.0), Json::object({{"time", 1719819000000.0}})}) {
        SCOPED_TRACE(remain.dump());
        open(loadedWith("remainTime", remain));
        // Null, a number and an object are not text, so they count as an end that is not known.
        // The auction then stays open with an empty countdown, unlike a text that cannot be read,
        // which closes it.
        EXPECT_EQ(detail->countdown, nullptr);
        EXPECT_EQ(detail->timeLabel->text(), "");
        EXPECT_TRUE(countdownShown());
        EXPECT_TRUE(barShown());
        EXPECT_EQ(detail->outTimeNum, 0);
        back();
    }
    open(loadedWithout("remainTime"));
    EXPECT_EQ(detail->countdown, nullptr);
    EXPECT_TRUE(barShown());
    back();
    // A text that is not a whole time reads as none left.
    for (const char* remain : {"", "2024-07", "tomorrow"}) {
        SCOPED_TRACE(remain);
        open(loadedWith("remainTime", remain));
        EXPECT_FALSE(barShown());
        // Text that fails to read counts as an end already past. Even the empty text does,
        // although a missing member does not.
        EXPECT_EQ(detail->outTimeNum, 1);
        back();
    }
}

// The time left is the clock's: time that passes with no tick (the
// application in the background) counts at the next tick, and an auction
// that ended meanwhile shows as ended, with no bar to bid from.
TEST_F(TransferDetailTest, TimeAwayWithoutTicksCountsOnReturn) {
    // Each case gives the seconds spent away and the texts expected at the next two ticks, where
    // an empty text stands for an ended auction.
    struct Case {
        double away;
        const char* shown;  // at the tick on return; "" once ended
        const char* next;   // a tick later
    };
    // 90061 s are left at the load, 90060 at the first tick.
    const Case cases[] = {
        {3600, "1天0小时1分0秒", "1天0小时0分59秒"},
        {86400, "0天1小时1分0秒", "0天1小时0分59秒"},
        {90059, "0天0小时0分1秒", ""},
        {90060, "", ""},
        {200000, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        open(loaded());
        advance(1);
        ASSERT_EQ(detail->timeLabel->text(), "1天1小时1分0秒");
        spendInBackground(c.away);
        // From 90060 s, an absence of 3600 leaves 86460 s, which is 1 day and 1 minute. An absence
        // of 90059 leaves one second, so the first text still shows and the tick after it ends the
        // auction. After 90060 or more the first tick already finds it over.
        for (const char* expected : {c.shown, c.next}) {
            const bool ended = std::string(expected).empty();
            EXPECT_EQ(countdownShown(), !ended);
            // Looks for the button the way a user would, so an ended auction must offer no way to
            // bid.
            EXPECT_EQ(driver.findButton("我要竞拍") != nullptr, !ended);
            EXPECT_EQ(detail->outTimeNum, ended ? 1 : 0);
            if (!ended) {
                EXPECT_EQ(detail->timeLabel->text(), expected);
            }
            advance(1);
        }
        back();
    }
}

TEST_F(TransferDetailTest, TheCountdownStopsWhenTheScreenIsGone) {
    open(loaded());
    // Weak pointers, because a shared one held by the test would itself keep the screen and its
    // countdown alive.
    std::weak_ptr<EndTimeCountdown> countdown = detail->countdown;
    std::weak_ptr<Screen> screen = detail;
    ASSERT_TRUE(countdown.lock()->isRunning());
    back();
    // Lets the moment of the next tick go by, so that a timer still holding the countdown would be
    // noticed.
    advance(1);
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(countdown.expired());
}

// ---- Following and keeping

TEST_F(TransferDetailTest, FollowThenUnfollowTheTransferringUser) {
    logIn();
    open(loaded());
    auto follow = userRow()->attentionBtn;
    ASSERT_TRUE(driver.tap(follow));
    // The screen remembers which button was tapped, and the replies below change the title of that
    // same button.
    EXPECT_EQ(detail->attBtn, follow);
    const auto& first = transport->last();
    EXPECT_EQ(first.parameter("OPT"), Text("71"));
    EXPECT_EQ(first.parameter("body"), Text(""));
    EXPECT_EQ(first.parameter("debtUserIdSign"), Text("du-sign-3301"));
    EXPECT_EQ(first.parameter("id"), Text("10086"));
    // The record id in this answer is what the unfollow has to send back: it arrives as the number
    // 8001 and leaves as the text "8001".
    answer(success("关注成功", "attentionId", 8001));
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(driver.banner().text, "关注成功");
    EXPECT_EQ(detail->attentionNum, 1);
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "取消关注");

    ASSERT_TRUE(driver.tap(follow));
    const auto& second = transport->last();
    EXPECT_EQ(second.parameter("OPT"), Text("150"));
    EXPECT_EQ(second.parameter("attentionId"), Text("8001"));
    answer(success("取消关注成功"));
    EXPECT_EQ(driver.banner().text, "取消关注成功");
    EXPECT_EQ(detail->attentionNum, 0);
    // After an unfollow the title is "+关注", which is shorter than the "+加关注" shown after a first
    // load.
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "+关注");

    // A follow answered without a record id leaves the user unfollowed.
    for (const Json& id : {Json(""), Json(nullptr), Json::object()}) {
        ASSERT_TRUE(driver.tap(follow));
        answer(success("关注成功", "attentionId", id));
        // Unfollowing needs the record id, so a success that brings no usable id must not turn the
        // button into an unfollow.
        EXPECT_EQ(detail->attentionNum, 0) << id.dump();
        EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "+关注");
    }
}

// Opens the detail with different ids in the reply and looks at the operation each button sends. A
// usable id makes the next tap a removal, 150 or 154. An id that is empty, null, missing or of
// another type makes it an addition, 71 or 73.
TEST_F(TransferDetailTest, TheLoadSetsWhatTheNextTapSends) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* followOperation;
        const char* favouriteOperation;
        const char* star;
        const char* followTitle;
    };
    const Case cases[] = {
        {"both set",
         [](Json& r) {
             r["attentionId"] = 8001;
             r["attentionDebtId"] = "9001";
         },
         "150", "154", "collection", "取消关注"},
        {"both empty",
         [](Json& r) {
             r["attentionId"] = "";
             r["attentionDebtId"] = "";
         },
         "71", "73", "no_collection", "+加关注"},
        {"both null",
         [](Json& r) {
             r["attentionId"] = nullptr;
             r["attentionDebtId"] = nullptr;
         },
         "71", "73", "no_collection", "+加关注"},
        {"both missing", [](Json&) {}, "71", "73", "no_collection", "+加关注"},
        {"of other types",
         [](Json& r) {
             r["attentionId"] = Json::array();
             r["attentionDebtId"] = Json::object();
         },
         "71", "73", "no_collection", "+加关注"},
    };
    logIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = loaded();
        c.edit(reply);
        open(reply);
        EXPECT_EQ(starImage(), c.star);
        auto row = userRow();
        EXPECT_EQ(row->attentionBtn->titleForState(kit::ControlState::Normal), c.followTitle);
        ASSERT_TRUE(driver.tap(row->attentionBtn));
        EXPECT_EQ(transport->last().parameter("OPT"), Text(c.followOperation));
        // Only the case with both ids set sends an unfollow, so only there is a record id to
        // compare.
        if (std::string(c.followOperation) == "150") {
            EXPECT_EQ(transport->last().parameter("attentionId"), Text("8001"));
        }
        // The follow request is still unanswered at this point, and the star must send its own
        // request all the same.
        ASSERT_TRUE(driver.tap(detail->collectBtn));
        EXPECT_EQ(transport->last().parameter("OPT"), Text(c.favouriteOperation));
        back();
    }
}

TEST_F(TransferDetailTest, TheStarAddsAndRemovesTheFavourite) {
    logIn();
    open(loaded());
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    const auto& add = transport->last();
    EXPECT_EQ(add.parameter("OPT"), Text("73"));
    EXPECT_EQ(add.parameter("body"), Text(""));
    EXPECT_EQ(add.parameter("sign"), Text("dt-sign-9001"));
    // Adding sends the user as "id", while the removal below sends the user as "userId" and the
    // record as "attentionDebtId".
    EXPECT_EQ(add.parameter("id"), Text("10086"));
    answer(success("收藏成功", "attentionDebtId", 9501));
    EXPECT_EQ(driver.banner().text, "收藏成功");
    // The id arrives as a number and is kept as text, ready to be sent with the removal.
    EXPECT_EQ(detail->collectId, "9501");
    EXPECT_EQ(starImage(), "collection");

    ASSERT_TRUE(driver.tap(detail->collectBtn));
    const auto& remove = transport->last();
    EXPECT_EQ(remove.parameter("OPT"), Text("154"));
    EXPECT_EQ(remove.parameter("userId"), Text("10086"));
    EXPECT_EQ(remove.parameter("attentionDebtId"), Text("9501"));
    answer(success("取消收藏成功"));
    EXPECT_EQ(driver.banner().text, "取消收藏成功");
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(starImage(), "no_collection");

    // Added without a record id: not a favourite yet.
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    answer(success("收藏成功", "attentionDebtId", nullptr));
    // The banner may speak of success, but without an id the star stays empty and the next tap
    // would add again.
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(starImage(), "no_collection");
}

// Each reply is read by the request that sent it, whatever was sent after it.
TEST_F(TransferDetailTest, RepliesAreReadByTheirOwnRequest) {
    logIn();
    open(nullptr);
    // Indexes are noted straight after sending, because the newest request will soon be another
    // one.
    const auto loadIndex = sent() - 1;
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    const auto favouriteIndex = sent() - 1;
    transport->respond(loadIndex, 200, "text/plain", loaded().dump());
    drain();
    EXPECT_EQ(detail->titleLabel->text(), "个人消费周转借款债权转让");
    // If the star's handler took the load's reply by mistake, that reply would count as a success
    // and show a banner here.
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(detail->collectNum, 0);
    transport->respond(favouriteIndex, 200, "text/plain",
                       success("收藏成功", "attentionDebtId", "9501").dump());
    drain();
    EXPECT_EQ(driver.banner().text, "收藏成功");
    EXPECT_EQ(detail->collectId, "9501");
}

TEST_F(TransferDetailTest, RefusalsFailuresAndCancellationsChangeNothing) {
    logIn();
    open(loadedWith("attentionId", "8001"));
    auto follow = userRow()->attentionBtn;
    // The refusal carries an attentionId of "9", which must not replace the stored "8001". The
    // second reply has no error member and has to count as a refusal as well.
    for (const auto& [kind, reply] : std::vector<std::pair<std::string, Json>>{
             {"refused", Json{{"error", "-8"}, {"msg", "关注记录不存在"}, {"attentionId", "9"}}},
             {"no error", Json{{"msg", "?"}}}}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(driver.tap(follow));
        answer(reply);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        EXPECT_EQ(driver.banner().text, reply.value("msg", ""));
        EXPECT_EQ(detail->attentionNum, 1);
        EXPECT_EQ(detail->attentionId, "8001");
        EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "取消关注");
        kit::Banner::shared()->dismiss();
    }
    // A transport failure: the ledger of changes says the unfollow did not
    // finish, to be tried again.
    ASSERT_TRUE(driver.tap(follow));
    transport->failLast(kit::Error{"kit.net", 500, "down"});
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    // The wording comes from the same table the application uses, looked up by operation 150. The
    // lookup is read through directly, so that operation has to be in the table.
    EXPECT_EQ(driver.banner().text, change_words::lost(*changeKindOf("150")));
    EXPECT_EQ(detail->attentionNum, 1);
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "取消关注");
    kit::Banner::shared()->dismiss();

    // No network: the banner, nothing sent.
    kit::Reachability::setNetworkAvailable(false);
    // Counted just before the tap, so that requests made by the steps above do not matter.
    const auto before = sent();
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    drain();
    EXPECT_EQ(sent(), before);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    kit::Banner::shared()->dismiss();

    // Leaving before the load answers cancels it; nothing shows.
    back();
    open(nullptr);
    const auto load = sent() - 1;
    // Works before any detail has come, because the user row exists from the start. Opening the
    // borrower's page is what cuts the load short.
    ASSERT_TRUE(driver.tapRow(detail->listView, 0, 0));
    EXPECT_TRUE(transport->wasCancelled(load));
    drain();
    EXPECT_FALSE(driver.banner().visible);
}

// An unfollow and a keep removal whose answers were lost may each have been
// made: each is said not to have finished, and the detail is asked again by
// the screen. Harmless to repeat, the next taps send them again at once; the
// server, which had made both, refuses the repeats, and the detail read again
// shows neither, so the taps after it follow and keep.
TEST_F(TransferDetailTest, AFollowOrKeepWhoseAnswerWasLostGoesAgainAtOnceAndTheDetailReadAgainRules) {
    logIn();
    Json both = loadedWith("attentionId", "8001");
    both["attentionDebtId"] = "6001";
    open(both);
    auto follow = userRow()->attentionBtn;
    // Reads a request by its index, since several are open at once and the newest is not always
    // the one in question.
    const auto operationOf = [this](std::size_t index) { return transport->request(index).parameter("OPT"); };

    ASSERT_TRUE(driver.tap(follow));
    ASSERT_EQ(operationOf(sent() - 1), Text("150"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, change_words::lost(*changeKindOf("150")));
    ASSERT_EQ(operationOf(sent() - 1), Text("31"));
    // The unfollow whose answer was lost is followed by a new load. Its index is kept so that it
    // can stay unanswered until both repeats have been refused.
    const auto firstRead = sent() - 1;
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    ASSERT_EQ(operationOf(sent() - 1), Text("154"));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, change_words::lost(*changeKindOf("154")));
    ASSERT_EQ(operationOf(sent() - 1), Text("31"));
    const auto secondRead = sent() - 1;

    const auto before = sent();
    ASSERT_TRUE(driver.tap(follow));
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    // Exactly two more requests: neither tap waits for the open loads, and neither is swallowed.
    ASSERT_EQ(sent(), before + 2);
    EXPECT_EQ(operationOf(before), Text("150"));
    EXPECT_EQ(operationOf(before + 1), Text("154"));
    for (const auto repeat : {before, before + 1}) {
        transport->respond(repeat, 200, "text/plain", Json{{"error", "-8"}, {"msg", "记录不存在"}}.dump());
        drain();
    }
    // A refusal alone changes nothing, so both marks still stand until a fresh detail says
    // otherwise.
    EXPECT_EQ(detail->attentionNum, 1);
    EXPECT_EQ(detail->collectNum, 1);

    // Both were made.
    for (const auto read : {firstRead, secondRead}) {
        // loaded() has neither record id, which is how the server says that both removals were
        // made.
        transport->respond(read, 200, "text/plain", loaded().dump());
        drain();
    }
    EXPECT_EQ(detail->attentionNum, 0);
    // The button taken from the row at the start is still the one in use after the two loads.
    EXPECT_EQ(follow->titleForState(kit::ControlState::Normal), "+关注");
    EXPECT_EQ(detail->collectNum, 0);
    EXPECT_EQ(starImage(), "no_collection");
    ASSERT_TRUE(driver.tap(follow));
    EXPECT_EQ(operationOf(sent() - 1), Text("71"));
    ASSERT_TRUE(driver.tap(detail->collectBtn));
    EXPECT_EQ(operationOf(sent() - 1), Text("73"));
    // Two repeats and two new additions make four, so the refusals in between did not cause any
    // further load.
    EXPECT_EQ(sent(), before + 4);
}

// A page opened before the detail came cancels its load: each return asks
// again, until a detail has come.
TEST_F(TransferDetailTest, ALoadCutShortByAnotherPageIsAskedAgainOnReturn) {
    logIn();
    open(nullptr);
    // Counts the loads among all requests sent so far, including one that was cancelled.
    const auto loads = [this] {
        int count = 0;
        for (const auto& request : transport->requests()) count += request.parameter("OPT") == Text("31");
        return count;
    };
    // The assertions inside end this helper and not the test that calls it, so the counts after
    // each call are checked as well. It returns by the bar's own back button, with time for both
    // transitions.
    const auto toTheBidsAndBack = [this] {
        ASSERT_TRUE(driver.tapRow(detail->listView, 0, 2));
        advance(kit::ViewController::transitionDuration);
        ASSERT_NE(top<AuctionRecordViewController>(), nullptr);
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(top<Screen>(), detail);
    };
    const auto firstLoad = sent() - 1;
    toTheBidsAndBack();
    EXPECT_TRUE(transport->wasCancelled(firstLoad));
    // The first load, which was cancelled, plus the one sent on return.
    ASSERT_EQ(loads(), 2);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("31"));
    EXPECT_EQ(transport->last().parameter("id"), Text("9001"));
    EXPECT_EQ(transport->last().parameter("userId"), Text("10086"));

    // A refusal brings no detail either.
    answer(Json{{"error", "-8"}, {"msg", "债权不存在"}});
    kit::Banner::shared()->dismiss();
    toTheBidsAndBack();
    // The second load was answered, but with a refusal. What counts is whether a detail has
    // arrived, not whether the request was finished.
    ASSERT_EQ(loads(), 3);
    answer(loaded());
    EXPECT_EQ(detail->titleLabel->text(), "个人消费周转借款债权转让");
    EXPECT_EQ(detail->timeLabel->text(), "1天1小时1分1秒");
    EXPECT_EQ(userRow()->NameLabel->text(), "李***");

    // Once shown, it is not asked again.
    toTheBidsAndBack();
    // Still three: a detail that has been shown ends the repeated loading.
    EXPECT_EQ(loads(), 3);
}

// ---- Logged out, and the pages the row's buttons open

TEST_F(TransferDetailTest, LoggedOutActionsAskForALoginAndSendNothing) {
    open(loaded());
    auto row = userRow();
    // No control sends ShareClick, so it is called directly.
    const std::vector<std::pair<std::string, std::function<void()>>> actions{
        {"follow", [&] { EXPECT_TRUE(driver.tap(row->attentionBtn)) << driver.lastRefusal(); }},
        {"star", [&] { EXPECT_TRUE(driver.tap(detail->collectBtn)) << driver.lastRefusal(); }},
        {"report", [&] { EXPECT_TRUE(driver.tap(row->ReportBtn)) << driver.lastRefusal(); }},
        {"mail", [&] { EXPECT_TRUE(driver.tap(row->MailBtn)) << driver.lastRefusal(); }},
        {"share", [&] { detail->ShareClick(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        const auto before = sent();
        // Every action but the last goes through a real tap. The share step calls the screen's
        // method directly.
        action();
        drain();
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "登录提示");
        EXPECT_EQ(alert->message, kRelogin);
        EXPECT_EQ(sent(), before);
        EXPECT_EQ(top<Screen>(), detail);
        // No share sheet may have been opened. The fixture resets the share kit before the test,
        // so null means none since then.
        EXPECT_EQ(kit::ShareKit::shared().lastSheet(), nullptr);
        // The prompt covers the screen, so the next action could not be tapped while it is open.
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        drain();
    }
    // The follow button is remembered even so.
    EXPECT_EQ(detail->attBtn, row->attentionBtn);

    ASSERT_TRUE(driver.tapButton("我要竞拍"));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    // This button has its own wording and does not use the message the other five share.
    EXPECT_EQ(alert->message, "请先登录！");
    EXPECT_EQ(top<Screen>(), detail);
}

// Visits the auction, report and letter pages in turn and comes back to the detail each time. The
// values checked come from the load, from the id given at opening or from the user who is logged
// in.
TEST_F(TransferDetailTest, TheButtonsOpenTheirPagesWithWhatTheDetailKnows) {
    logIn();
    open(loaded());
    ASSERT_TRUE(driver.tapButton("我要竞拍"));
    advance(kit::ViewController::transitionDuration);
    auto auction = top<AuctionViewController>();
    ASSERT_NE(auction, nullptr);
    EXPECT_EQ(auction->creditorId, "9001");
    EXPECT_EQ(auction->debtNo, "ZQ9001");
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tap(userRow()->ReportBtn));
    advance(kit::ViewController::transitionDuration);
    auto report = top<ReportTwoViewController>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->bidIdSign, "dt-sign-9001");
    // The full name, although the row shows it masked.
    EXPECT_EQ(report->borrowName, "李明华");
    EXPECT_EQ(report->debtUserIdSign, "du-sign-3301");
    // The name of the logged-in user, who is the one making the report.
    EXPECT_EQ(report->reportName, "demo");
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tap(userRow()->MailBtn));
    advance(kit::ViewController::transitionDuration);
    auto letter = top<SendMessageViewController>();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->borrowName, "李明华");
    EXPECT_EQ(letter->borrowerid, "3301");
    navigation->popViewController(false);
    drain();

    // Back pops the detail and cancels nothing left.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
    // open() had set this to true, and leaving by the back button turns it off again.
    EXPECT_FALSE(detail->hidesBottomBarWhenPushed);
}

TEST_F(TransferDetailTest, ShareNamesTheTransferAndShowsOnlyAFailure) {
    // The variable has the same name as the kit namespace. Names such as kit::BannerKind still
    // work below it, because a lookup in front of "::" passes over variables.
    auto& kit = kit::ShareKit::shared();
    // The fixture clears the share kit before each test, so the key and the mail channel have to
    // be set up here, ahead of the share.
    kit.registerApp("key");
    kit.connectMail();
    logIn();
    open(loaded());
    // No control sends ShareClick, so it is called directly.
    detail->ShareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->statusBarTips());
    const auto& content = sheet->content();
    // The address joins the server's own address with the id the screen was opened with.
    EXPECT_EQ(content.url, "http://server.test/front/debt/debtDetails?debtId=9001");
    EXPECT_EQ(content.text, "halvex 7.1.2澜石汇通 债权标详情");
    EXPECT_EQ(content.title, "halvex 7.1.2澜石汇通 债权标");
    EXPECT_EQ(content.description, "债权详情");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);

    // Prepares the outcome of the next share before it is chosen. Both the number and the words
    // given here must appear in the banner.
    kit.scriptFailure(20003, "网络错误");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "分享失败,错误码:20003,错误描述:网络错误");
}

// ---- The folding figures

TEST_F(TransferDetailTest, TheFiguresFoldOpenUnderTheirRowWithTheListHeldStill) {
    // The overdue mark is read loosely: the text "1" counts as overdue just like true, and null
    // counts as not overdue.
    for (const auto& [overdue, text] : std::vector<std::pair<Json, std::string>>{
             {false, "无逾期"}, {true, "逾期"}, {"1", "逾期"}, {nullptr, "无逾期"}}) {
        SCOPED_TRACE(overdue.dump());
        open(loadedWith("hasOverdue", overdue));
        ASSERT_TRUE(driver.tapRow(detail->listView, 0, 1));
        // The panel unfolds with an animation, so its state is checked once the folding time has
        // passed.
        advance(kit::FoldingTableView::kFoldDuration);
        ASSERT_TRUE(detail->listView->isFoldOpen());
        EXPECT_EQ(detail->listView->foldIndexPath(), kit::IndexPath::forRow(0, 1));
        // The list is held still while the panel is open and must scroll again after it closes,
        // which is checked at the end of the pass.
        EXPECT_FALSE(detail->listView->scrollEnabled);
        auto panel = detail->listView->foldContentView();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->frame().height(), TransferSnapshotViewController::kHeight);
        // The figures carry their sign but are not rounded or padded: 50000 stays as it is, and
        // the next one keeps the two decimals of the text "10000.00".
        EXPECT_EQ(labelText(panel, {70, 5}), "¥50000");
        EXPECT_EQ(labelText(panel, {70, 30}), "¥10000.00");
        EXPECT_EQ(labelText(panel, {220, 30}), "12.5%");
        EXPECT_EQ(labelText(panel, {120, 55}), "¥11250");
        EXPECT_EQ(labelText(panel, {70, 80}), "¥974.5");
        EXPECT_EQ(labelText(panel, {240, 80}), "¥10275.5");
        EXPECT_EQ(labelText(panel, {70, 105}), "¥9200.4");
        EXPECT_EQ(labelText(panel, {235, 105}), text);
        EXPECT_EQ(labelText(panel, {70, 130}), "2024-08-01");
        // The row's arrow stays as it was.
        EXPECT_FALSE(std::dynamic_pointer_cast<kit::Button>(linkRow(1)->viewWithTag(1))->isSelected());
        // Nothing was pushed.
        EXPECT_EQ(top<Screen>(), detail);

        // A tap beside the panel folds it shut, and the list then has the same time to finish its
        // animation.
        ASSERT_TRUE(driver.tapOutsideFold(detail->listView));
        advance(kit::FoldingTableView::kFoldDuration);
        EXPECT_FALSE(detail->listView->isFoldOpen());
        EXPECT_TRUE(detail->listView->scrollEnabled);
        back();
    }
}

// ---- The user row and the figures panel on their own

class CreditorDetailsCellTest : public kit::testing::TestCase {};

// Looks at a row that has not been filled: the fixed captions are there, the values are empty and
// neither picture from the network is set.
TEST_F(CreditorDetailsCellTest, AFreshRowShowsItsCaptionsAndEmptyCounts) {
    auto cell = kit::make<CreditorDetailsCell>(kit::TableViewCellStyle::Default, "cellid");
    EXPECT_EQ(cell->HeadimgView->superview(), cell);
    EXPECT_EQ(cell->HeadimgView->layer.cornerRadius, 30);
    // The rounded corner shows on the picture only when the view also cuts off what lies outside
    // it.
    EXPECT_TRUE(cell->HeadimgView->clipsToBounds);
    EXPECT_EQ(cell->HeadimgView->image, nullptr);
    EXPECT_EQ(cell->attentionBtn->titleForState(kit::ControlState::Normal), "+加关注");
    // The member badge is set before anything is known about the user, so filling the row has to
    // replace it for a user without VIP.
    EXPECT_EQ(cell->vipView->image->name(), "member_vip");
    EXPECT_EQ(cell->LevelimgView->image, nullptr);
    for (const auto& label : {cell->BorrowsucceedLabel, cell->BorrowfailLabel, cell->repaymentnormalLabel,
                              cell->repaymentabnormalLabel, cell->NameLabel}) {
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(label->superview(), cell);
    }
    // The value labels were just seen to be empty, so collecting the labels that have text leaves
    // the captions, in the order they were added to the row.
    std::vector<std::string> captions;
    for (const auto& view : cell->subviews()) {
        auto label = std::dynamic_pointer_cast<kit::Label>(view);
        if (label && !label->text().empty()) captions.push_back(label->text());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"借贷记录:", "次成功,", "次流标", "还款记录:", "次正常,",
                                                  "次逾期已还"}));
    // Each count ends where its caption starts.
    EXPECT_LT(cell->BorrowsucceedLabel->frame().x(), 155);
    EXPECT_LT(cell->repaymentabnormalLabel->frame().x(), 210);
    // A long name stays in its box.
    EXPECT_EQ(cell->NameLabel->frame(), kit::Rect(80, 5, 65, 40));
    EXPECT_EQ(cell->NameLabel->numberOfLines(), 0);
    EXPECT_TRUE(cell->NameLabel->adjustsFontSizeToFitWidth);
}

TEST_F(TransferDetailTest, AnUnfilledPanelShowsItsCaptionsWithEmptyValues) {
    auto snapshot = kit::make<TransferSnapshotViewController>();
    // Set before view() is asked for, because the texts are taken when the panel is built.
    snapshot->interestStr = "¥11250";
    auto panel = snapshot->view();
    // The panel is much wider than the 375 points of the screen, and its 170 points of height do
    // not depend on the values.
    EXPECT_EQ(panel->frame(), kit::Rect(0, 0, 1000, 170));
    const std::vector<std::pair<kit::Point, std::string>> captions{
        {{10, 5}, "借款金额:"},          {{10, 30}, "投标本金:"},   {{170, 30}, "年利率:"},
        {{10, 55}, "本息合计应收金额:"}, {{10, 80}, "已收金额:"},   {{170, 80}, "剩余应收款:"},
        {{10, 105}, "待收本金:"},        {{170, 105}, "逾期情况:"}, {{10, 130}, "还款日期:"}};
    for (const auto& [origin, caption] : captions) EXPECT_EQ(labelText(panel, origin), caption);
    // An empty text and not "(none)", which shows that the label of an unset value is still there.
    EXPECT_EQ(labelText(panel, {70, 5}), "");
    EXPECT_EQ(labelText(panel, {120, 55}), "¥11250");
    EXPECT_EQ(labelText(panel, {70, 130}), "");
    // Built once: a later text does not show.
    snapshot->timeStr = "2024-08-01";
    EXPECT_EQ(labelText(snapshot->view(), {70, 130}), "");
}

}  // namespace
}  // namespace details_of_creditor_view_controller_test
}  // namespace mw

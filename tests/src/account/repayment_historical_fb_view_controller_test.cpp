/*
 * Exercises the screen that lists the payments made on one bill, from the request it sends to the
 * cells it shows. The fixture logs a user in and puts the screen on a navigation stack over a
 * transport that records requests. A test opens the screen, answers the latest request with JSON
 * built here, then reads the table, banner or navigation bar. Each further answer needs a new load
 * first, so tests pull down or ask for the next page between answers. One test leaves the network
 * out and hands rows straight to a cell.
 */
#include "account/repayment_historical_fb_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/financial_bills.h"
#include "account/financial_bills_cell.h"
#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace repayment_historical_fb_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// The amount and both flags are Json, not numbers, so that a test can send them as a number or as
// text, such as 1250.5 or "733.33".
Json payment(const std::string& title, const Json& amount, const Json& isOverdue, const Json& isRepay) {
    return {{"borrowTitle", title}, {"repayAmount", amount}, {"isOverdue", isOverdue}, {"isRepay", isRepay}};
}

// Error "-1" marks a reply whose list is shown; the refusal test uses "-8" instead. The list goes
// in unchecked, so malformed ones can be sent too.
Json payments(const Json& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// Frames expected when there is no overdue badge: the repay badge moves to the left edge of the
// second line and ends at 38, and the money follows it at 50.
const kit::Rect kSecondLineBadge(8, 32, 30, 20);
const kit::Rect kSecondLineMoney(50, 32, 200, 20);

// The cell's own frames on a 375-point screen.
const kit::Rect kOwnMoney(245, 8, 100, 20);
// The overdue badge ends at 295, ten points before the repay badge starts.
const kit::Rect kOwnOverdue(275, 32, 20, 20);
const kit::Rect kOwnRepay(305, 32, 30, 20);

// A view without an image reads as "", so a missing badge is compared in the same way as a named
// one. The view itself must not be null.
std::string imageName(const std::shared_ptr<kit::ImageView>& view) {
    return view->image ? view->image->name() : std::string();
}

class RepaymentHistoryTest : public testing::NetTestCase {
  protected:
    // The application object is shared between tests, so it is reset before this test's delegate
    // and window go in. Members are already built here, which lets logIn() use app.
    RepaymentHistoryTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~RepaymentHistoryTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Also called in mid-test, to put the logged-in delegate back after a test has swapped in one
    // without a user.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // The bill id is set before the push because the opening load already carries it. Draining
    // afterwards means that the request is out when this returns.
    void open(const std::string& billId = "30001") {
        screen = kit::make<RepaymentHistoricalFBViewController>();
        screen->setBillId(billId);
        navigation->pushViewController(screen, false);
        drain();
    }
    // Goes to the newest request only, so an older one still waiting cannot be answered through
    // here.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Each payment is a section with a single row, hence row 0. The layout pass comes first so
    // that cells reflect the last reload; a missing or different cell gives null.
    std::shared_ptr<FinancialBillsCell> cell(int section) {
        screen->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<FinancialBillsCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    // A table without a header counts as not refreshing.
    bool refreshing() const {
        auto header = kit::RefreshHeader::of(*screen->listView);
        return header && header->isRefreshing();
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from opener, so it must stay declared after it: members are initialized in declaration
    // order.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<RepaymentHistoricalFBViewController> screen;
    kit::testing::Driver driver;
};

TEST_F(RepaymentHistoryTest, EachCodeGetsItsBadgesAndLayout) {
    struct Case {
        int isOverdue;
        int isRepay;
        const char* overdueBadge;  // empty: none
        const char* repayBadge;
        bool ownLayout;
    };
    // Overdue codes 0, -1, -5 and -7 give no badge, while 1, 2, -2 and -6 give state_exceed. Repay
    // codes 0, -3 and -4 give state_has_been, -7 gives none, and 1, 3 and -2 give state_did_not.
    // The layout follows the overdue code: 0 / -2 uses the second line, 1 / -2 the cell's own
    // frames.
    const Case cases[] = {
        {-1, 0, "", "state_has_been", false},
        {0, 0, "", "state_has_been", false},
        {-5, -3, "", "state_has_been", false},
        {-7, -4, "", "state_has_been", false},
        {0, -7, "", "", false},
        {0, 1, "", "state_did_not", false},
        {0, -2, "", "state_did_not", false},
        {1, -2, "state_exceed", "state_did_not", true},
        {-2, 0, "state_exceed", "state_has_been", true},
        {-6, -7, "state_exceed", "", true},
        {2, 3, "state_exceed", "state_did_not", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.isOverdue << " / " << c.isRepay);
        // A new cell for each case keeps one case's frames and images out of the next.
        auto row = kit::make<FinancialBillsCell>(kit::TableViewCellStyle::Default, "cellid");
        RepaymentHistoricalFBViewController::showPayment(
            *row, RepaymentHistoricalFBViewController::paymentFromRow(
                      Json(payment("标", 1250.5, c.isOverdue, c.isRepay))));
        EXPECT_EQ(imageName(row->overdueView), c.overdueBadge);
        EXPECT_EQ(imageName(row->repayView), c.repayBadge);
        EXPECT_EQ(row->moneyLabel->frame(), c.ownLayout ? kOwnMoney : kSecondLineMoney);
        EXPECT_EQ(row->repayView->frame(), c.ownLayout ? kOwnRepay : kSecondLineBadge);
        // The overdue view keeps its frame in both layouts; without a badge only its image is
        // missing.
        EXPECT_EQ(row->overdueView->frame(), kOwnOverdue);
    }
}

TEST_F(RepaymentHistoryTest, LoadsTheBillsPaymentsAndTheReplyShowsThemAtOnce) {
    open("30001");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("39"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("user_id"), Text("10086"));
    EXPECT_EQ(sent.parameter("billId"), Text("30001"));
    EXPECT_EQ(sent.parameter("currPage"), Text("1"));
    EXPECT_FALSE(sent.parameter("id"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "历史收款记录");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));

    // Pulled before any answer, so the reply has to stop the header as well as fill the table.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_TRUE(refreshing());
    // One amount is a number and one is text; both must show two decimals, so 1250.5 becomes
    // 1250.50. The flags 0 / 0 and 1 / -2 bring out one layout each.
    answer(payments(Json::array(
        {payment("个人消费周转借款", 1250.5, 0, 0), payment("车辆抵押短期周转", "733.33", 1, -2)})));
    // No wait for the 1.5-s reload.
    EXPECT_FALSE(refreshing());
    ASSERT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 60);
    EXPECT_EQ(screen->listView->rectForFooterInSection(0).height(), 2);

    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cellid");
    EXPECT_EQ(first->titleLabel->text(), "个人消费周转借款");
    EXPECT_EQ(first->moneyLabel->text(), "￥ 1250.50");
    EXPECT_EQ(imageName(first->overdueView), "");
    EXPECT_EQ(imageName(first->repayView), "state_has_been");
    EXPECT_EQ(first->repayView->frame(), kSecondLineBadge);
    EXPECT_EQ(first->moneyLabel->frame(), kSecondLineMoney);
    // The rows built here have no time field, and the label must then be empty.
    EXPECT_EQ(first->timeLabel->text(), "");

    auto second = cell(1);
    EXPECT_EQ(second->moneyLabel->text(), "￥ 733.33");
    EXPECT_EQ(imageName(second->overdueView), "state_exceed");
    EXPECT_EQ(imageName(second->repayView), "state_did_not");
    EXPECT_EQ(second->moneyLabel->frame(), kOwnMoney);

    // A tap only deselects.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), screen);

    // The 1.5-s reload still comes and changes nothing.
    driver.advance(RepaymentHistoricalFBViewController::kReloadDelay);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
}

// A row is laid out whole from its own payment, whatever the reused cell
// showed before.
TEST_F(RepaymentHistoryTest, AReusedCellTakesTheNextPaymentsLayoutAndBadges) {
    open();
    answer(payments(Json::array({payment("先", 100, 0, 0)})));
    auto before = cell(0);
    ASSERT_EQ(before->repayView->frame(), kSecondLineBadge);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(payments(Json::array({payment("后", 200, 1, -7)})));
    auto after = cell(0);
    // Without the same cell object, the checks below would say nothing about leftovers from the
    // first payment.
    ASSERT_EQ(after.get(), before.get()) << "the table should reuse the row's cell";
    EXPECT_EQ(after->titleLabel->text(), "后");
    EXPECT_EQ(imageName(after->overdueView), "state_exceed");
    EXPECT_EQ(imageName(after->repayView), "");
    EXPECT_EQ(after->moneyLabel->frame(), kOwnMoney);
    // Code -7 leaves the repay view without an image, yet its frame must still move back from the
    // second line.
    EXPECT_EQ(after->repayView->frame(), kOwnRepay);

    // And back: the overdue badge goes, the second line comes back.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(payments(Json::array({payment("再", 300, -1, 5)})));
    EXPECT_EQ(imageName(cell(0)->overdueView), "");
    EXPECT_EQ(imageName(cell(0)->repayView), "state_did_not");
    EXPECT_EQ(cell(0)->moneyLabel->frame(), kSecondLineMoney);
}

TEST_F(RepaymentHistoryTest, EmptyOrOddListsEmptyTheTableAndARefusalKeepsIt) {
    struct Case {
        const char* name;
        Json reply;
        int sections;
    };
    // Of the three entries only the last is an object, so one section is expected. Its amount and
    // flags are text, and the total set next is not a number.
    Json mixed = payments(Json::array({nullptr, "行", payment("留下", "1250.5", "1", "-7")}));
    mixed["totalNum"] = "十";
    // The "list missing" case also sends the error as the number -1. It must count as success like
    // "-1", since a refusal would keep the two rows instead of leaving 0.
    const Case cases[] = {
        {"empty", payments(Json::array()), 0},
        {"list null", {{"error", "-1"}, {"list", nullptr}}, 0},
        {"list an object", {{"error", "-1"}, {"list", payment("标", 1, 0, 0)}}, 0},
        {"list missing", {{"error", -1}}, 0},
        {"entries that are not objects, numbers as text", mixed, 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows are loaded before each odd reply, so an expected 0 or 1 shows that the table
        // really changed.
        answer(payments(Json::array({payment("标", 1, 0, 0), payment("标", 2, 0, 0)})));
        ASSERT_EQ(screen->listView->numberOfSections(), 2);
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        answer(c.reply);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
        // Leaves a request waiting for the first answer of the next round, and after the last
        // round for the mixed reply below.
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    }
    answer(mixed);
    EXPECT_EQ(cell(0)->moneyLabel->text(), "￥ 1250.50");
    EXPECT_EQ(imageName(cell(0)->overdueView), "state_exceed");

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer({{"error", "-8"}, {"msg", "账单不存在"}, {"list", Json::array()}});
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "账单不存在");
    // The refusal carries an empty list, but the row from the mixed reply stays: a list is applied
    // only on success.
    EXPECT_EQ(screen->listView->numberOfSections(), 1);
}

TEST_F(RepaymentHistoryTest, ALoadMoreAsksTheNextPageAndAddsToTheRows) {
    open();
    answer(payments(Json::array({payment("一", 1, 0, 0)})));
    // The list has no pull-up footer, so no control sends this: called directly.
    screen->footerRereshing();
    drain();
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
    answer(payments(Json::array({payment("二", 2, 0, 0)})));
    // Page 2 is added after page 1, so one row and one row make two sections, with the new payment
    // last.
    ASSERT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_EQ(cell(1)->titleLabel->text(), "二");
}

TEST_F(RepaymentHistoryTest, WithoutAUserOrANetworkNothingIsSent) {
    // This delegate has no user, so opening the screen must raise the login alert instead of a
    // request.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    logIn();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(transport->count(), 0u);
    // The pull-down must end even though no request went out, as no reply will come to end it.
    EXPECT_FALSE(refreshing());
    // This banner shows that the load got past the user check and stopped at the network.
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(RepaymentHistoryTest, BackPopsAndALoadInFlightShowsNothing) {
    open();
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    // Gives the pop time to finish before the stack is read.
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
    // The fixture still holds the screen here, so the cancelling cannot depend on the screen being
    // destroyed.
    EXPECT_TRUE(transport->wasCancelled(0));
    // On an open screen this refusal would show its message in a banner, so a hidden banner means
    // the late reply was dropped.
    answer({{"error", "-8"}, {"msg", "账单不存在"}});
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace repayment_historical_fb_view_controller_test
}  // namespace mw

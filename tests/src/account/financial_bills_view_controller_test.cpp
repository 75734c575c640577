/*
 * Drives the bill list screen end to end: it presents the screen, answers its requests with
 * hand-built JSON and checks the month sections, rows, badges and the next request. A test starts
 * by asking for page 1; pull-ups add pages to the loaded months, while a pull-down, a search or a
 * filter choice starts from page 1 and replaces them. The helpers act on the newest request, so a
 * test that sends several answers just the last. Taps on rows lead on to the statement screen,
 * which receives the bill's sign.
 */
#include "account/financial_bills_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/f_bill_detail_view_controller.h"
#include "account/financial_bills_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/re_login.h"
#include "src/account/month_bill_list_fixture.h"

namespace mw {
namespace financial_bills_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// 09:00 in GMT+8 on each day of 2024.
constexpr const char* kJul28 = "1722128400000";
// Milliseconds since 1970, kept as text because they are pasted into the JSON: 1720141200 seconds
// is 01:00 UTC on 5 July, hence 09:00 in GMT+8.
constexpr const char* kJul05 = "1720141200000";
constexpr const char* kJun15 = "1718413200000";
constexpr const char* kMay15 = "1715734800000";

// Time, amount and sign go into the JSON as they are, so a caller can pass null or a quoted value;
// that is why the default sign brings its own quotes. The title is quoted here but not escaped, so
// it must not contain a quote or a backslash.
std::string bill(const std::string& title, int status, const std::string& time,
                 const std::string& amount = "912.5", const std::string& sign = "\"fb-1\"") {
    return R"({"title": ")" + title + R"(", "user_id": 10086, "income_amounts": )" + amount +
           R"(, "sign": )" + sign + R"(, "status": )" + std::to_string(status) +
           R"(, "id": 7101, "repayment_time": {"time": )" + time + "}}";
}

// The total is independent of the number of bills given: by default it says 14 even for a single
// one. No bills give an empty list, which is still a successful reply.
std::string listReply(const std::vector<std::string>& bills, int totalNum = 14) {
    std::string joined;
    for (const auto& each : bills) joined += (joined.empty() ? "" : ",") + each;
    return R"({"error": "-1", "msg": "", "totalNum": )" + std::to_string(totalNum) + R"(, "list": [)" +
           joined + "]}";
}

// The base is given the screen and cell types and supplies the presenting, answering and reading
// helpers; what is added here is how this screen is shown.
class FinancialBillsTest
    : public testing::MonthBillListTest<FinancialBillsViewController, FinancialBillsCell> {
  protected:
    // Presented as the root of a container of its own, as the account
    // centre's shortcut shows it; page 1 has been asked for.
    void show() {
        // Makes a new screen in a new container on every call, so a test that loops over cases
        // does not carry bills or filters from one to the next.
        auto shown = kit::make<FinancialBillsViewController>();
        present(shown, kit::make<kit::NavigationController>(shown));
    }
    void showWith(const std::string& body) {
        show();
        respondLast(body);
    }
};

// ---- Opening

TEST_F(FinancialBillsTest, OpensWithTheSearchBarAsTitleAndAsksPageOne) {
    show();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    // The filters start at "0" and the search key is sent empty rather than left out.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "35"},
                                  {"body", ""},
                                  {"id", "10086"},
                                  {"payType", "0"},
                                  {"isOverType", "0"},
                                  {"keyType", "0"},
                                  {"key", ""},
                                  {"currPage", "1"}}));
    const auto bar = container->navigationBar();
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->searchBar);
    EXPECT_EQ(screen->searchBar->placeholder(), "请输入搜索内容");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title, "取消");
    EXPECT_EQ(screen->listView->frame().height(), screen->view()->bounds().height() - 104);
    // Page 1 is still unanswered here, yet the header does not spin: the first load is not shown
    // as a pull-down.
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
}

// ---- The rows

TEST_F(FinancialBillsTest, MonthsAreSectionsAndRowsShowTitleAmountAndDay) {
    // The bills come as July, June, July. The third has to join the first section as its second
    // row instead of starting another July.
    showWith(listReply({bill("消费借款 第4期", -2, kJul28), bill("小微企业 第2期", 0, kJun15, "1250.5"),
                        bill("车辆抵押 第2期", 1, kJul05, "16777217.01")}));
    EXPECT_EQ(titles(), (Texts{"2024年07月", "2024年06月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(texts(0, 0), (Texts{"消费借款 第4期", "912.50元", "07-28"}));
    // Double precision: a single-precision amount would read 16777216.00.
    EXPECT_EQ(texts(0, 1), (Texts{"车辆抵押 第2期", "16777217.01元", "07-05"}));
    EXPECT_EQ(texts(1, 0), (Texts{"小微企业 第2期", "1250.50元", "06-15"}));
    EXPECT_EQ(cell(0, 0)->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    // Taken from the reply's totalNum, not from the three bills that were loaded.
    EXPECT_EQ(screen->total, 14);
    EXPECT_EQ(bannerText(), "");
}

// The badges by status, placed from the amount's left edge, and whether the
// row opens the statement.
TEST_F(FinancialBillsTest, StatusesChooseBadgesTheirPlacesAndTouches) {
    struct Case {
        int status;
        const char* overdue;
        const char* repay;
    };
    // An empty name stands for no image. The overdue badge goes with -2, -3, -4 and -6; the other
    // badge is set for every status, so 1 and -1 look the same.
    const Case cases[] = {{0, "", "state_has_been"},
                          {-2, "state_exceed", "state_did_not"},
                          {-3, "state_exceed", "state_has_been"},
                          {-4, "state_exceed", "state_has_been"},
                          {-6, "state_exceed", "state_did_not"},
                          {-7, "", "state_trantf"},
                          {1, "", "state_did_not"},
                          {-1, "", "state_did_not"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        showWith(listReply({bill("账单", c.status, kJul28)}));
        auto row = cell(0, 0);
        ASSERT_NE(row, nullptr);
        // Read from the row itself, because the badges are placed relative to the amount and not
        // at fixed points.
        const double x = row->moneyLabel->frame().x();
        EXPECT_EQ(imageName(row->overdueView), c.overdue);
        EXPECT_EQ(imageName(row->repayView), c.repay);
        // With both badges the second starts 24 points on, after the 20 of the first and a gap of
        // 4. Without the overdue badge its view shrinks to nothing and the other moves to the
        // amount's edge, 32 wide instead of 30. For an amount at 190 the second badge is thus at
        // 214 or at 190.
        if (*c.overdue) {
            EXPECT_EQ(row->overdueView->frame(), kit::Rect(x, 30, 20, 20));
            EXPECT_EQ(row->repayView->frame(), kit::Rect(x + 24, 30, 30, 20));
        } else {
            EXPECT_EQ(row->overdueView->frame(), kit::Rect(x, 30, 0, 0));
            EXPECT_EQ(row->repayView->frame(), kit::Rect(x, 30, 32, 20));
        }
        // A transferred bill, status -7, refuses the touch itself, so the tap is reported as not
        // made and nothing is pushed.
        EXPECT_EQ(driver.tapRow(screen->listView, 0, 0), c.status != -7);
        drain();
        const bool opened = container->topViewController() != screen;
        EXPECT_EQ(opened, c.status != -7);
        if (opened) {
            container->popViewController(false);
            drain();
        }
    }
}

TEST_F(FinancialBillsTest, AReusedTransferredRowTakesTouchesAgain) {
    showWith(listReply({bill("已转让", -7, kJul28)}));
    auto first = cell(0, 0);
    // The state that the reused row must not keep.
    EXPECT_FALSE(first->userInteractionEnabled);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    respondLast(listReply({bill("逾期已还", -3, kJul28, "912.5", "\"fb-3001-04\"")}));
    auto second = cell(0, 0);
    // Being the same object is what gives the test its point: unless filling the row turns touches
    // on again, the tap below would fail although status -3 can be opened.
    EXPECT_EQ(second, first);  // the same row, reused
    EXPECT_EQ(imageName(second->overdueView), "state_exceed");
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    drain();
    auto detail = std::dynamic_pointer_cast<FBillDetailViewController>(container->topViewController());
    ASSERT_NE(detail, nullptr);
    // The sign travels from the bill to the statement screen, and from there into its request as
    // billId.
    EXPECT_EQ(detail->sign, "fb-3001-04");
    EXPECT_EQ(transport->last().parameter("OPT"), std::optional<std::string>("36"));
    EXPECT_EQ(transport->last().parameter("billId"), std::optional<std::string>("fb-3001-04"));
}

// Bills without a time are shown, under an empty heading placed where the
// first of them came, and open as any other.
TEST_F(FinancialBillsTest, BillsWithoutATimeShowUnderAnEmptyHeading) {
    // Here the time is null; the bill on page 2 has no such member at all. Both must end up under
    // the same heading.
    const std::string noTime = R"({"title": "无期", "income_amounts": 30, "sign": "fb-9", "status": 0,
                                   "repayment_time": null})";
    showWith(listReply({bill("a", 0, kJul28), noTime, bill("b", 0, kJun15)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(listReply({R"({"title": "无期2", "status": 0})"}));
    // The empty heading is second because the first bill without a time came between July and
    // June, and the later page does not move it.
    EXPECT_EQ(titles(), (Texts{"2024年07月", "", "2024年06月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(texts(1, 0), (Texts{"无期", "30.00元", ""}));
    EXPECT_EQ(texts(1, 1)[0], "无期2");
    // Row 0 of section 1: the row is given before the section.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    drain();
    auto detail = std::dynamic_pointer_cast<FBillDetailViewController>(container->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->sign, "fb-9");
}

// ---- Paging

TEST_F(FinancialBillsTest, PullUpsJoinTheirMonthAndAPullDownStartsAgain) {
    showWith(listReply({bill("a", 0, kJul28), bill("b", 0, kJun15)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    // Page 2 brings one bill for a month already shown and one for a new month. June therefore
    // grows while May is added below it.
    respondLast(listReply({bill("c", 0, kJun15), bill("d", 0, kMay15)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    respondLast(listReply({bill("e", 0, kJun15)}));
    EXPECT_EQ(titles(), (Texts{"2024年07月", "2024年06月", "2024年05月"}));
    // June holds b, c and e, one from each page, in the order they arrived.
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(texts(1, 2)[0], "e");
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    // An empty page 1 is a valid answer: the old bills and headings must go, not stay until
    // something replaces them.
    respondLast(listReply({}, 0));
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
    EXPECT_TRUE(screen->dataArrays.empty());
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
}

// A pull-up that fails, by transport or by refusal, is asked again.
TEST_F(FinancialBillsTest, AFailedPullUpDoesNotSkipAPage) {
    showWith(listReply({bill("a", 0, kJul28)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // Fails the newest request; the index is counted from zero.
    transport->fail(transport->count() - 1, kit::Error::timedOut());
    drain();
    // A transport failure passes without a banner, while the refusal below shows its message. Both
    // have to stop the footer, or the next pull-up could not be told from one still running.
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(R"({"error": "-2", "msg": "查询过于频繁"})");
    EXPECT_EQ(bannerText(), "查询过于频繁");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // Page 2 is asked for three times, after a timeout, after a refusal and at last with success.
    // The page number may move on only with a successful reply, which is why 3 follows just after
    // it.
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(listReply({bill("b", 0, kJul05)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
}

// ---- Search and filters

// A search starts from page 1 and its reply replaces the bills and the
// headings, whatever was loaded before.
TEST_F(FinancialBillsTest, ASearchAsksPageOneAndReplacesTheMonths) {
    showWith(listReply({bill("a", 0, kJul28), bill("b", 0, kJun15)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // Two pages are loaded by now, so a search that merely went on paging would ask for page 3.
    respondLast(listReply({bill("c", 0, kMay15)}));

    ASSERT_TRUE(driver.tap(screen->searchBar->searchField()));
    // An empty search is still sent, and it ends the editing. Its request stays unanswered, as the
    // next search comes before any reply.
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(lastSent().at("key"), "");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    EXPECT_FALSE(screen->searchBar->isEditing());

    ASSERT_TRUE(driver.type(screen->searchBar, "车辆"));
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(lastSent().at("key"), "车辆");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(listReply({bill("车辆抵押 第2期", 0, kJun15)}, 1));
    EXPECT_EQ(titles(), (Texts{"2024年06月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
    // The search text travels with the pages after it.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // The total was 1 and one bill is loaded, yet the pull-up still asks: the total does not stop
    // the paging.
    EXPECT_EQ(lastSent().at("key"), "车辆");
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

TEST_F(FinancialBillsTest, AFilterChoiceSetsItsCodeAndAsksPageOne) {
    showWith(listReply({bill("a", 0, kJul28)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(listReply({bill("b", 0, kJun15)}));
    struct Case {
        int section;
        int index;
        const char* payType;
        const char* isOverType;
        const char* keyType;
    };
    // The cases run on one screen and build on each other, so their order matters. Sections 0, 1
    // and 2 set payType, isOverType and keyType to the chosen index and leave the other two alone:
    // after 2, 1 and 3 all three are sent together. Sections 3 and -1 change no code but still ask
    // for page 1.
    const Case cases[] = {{0, 2, "2", "0", "0"},
                          {1, 1, "2", "1", "0"},
                          {2, 3, "2", "1", "3"},
                          {3, 5, "2", "1", "3"},
                          {-1, 4, "2", "1", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const std::size_t before = transport->count();
        screen->chooseAtSection(c.section, c.index);
        ASSERT_EQ(transport->count(), before + 1);
        const Params sent = lastSent();
        EXPECT_EQ(sent.at("payType"), c.payType);
        EXPECT_EQ(sent.at("isOverType"), c.isOverType);
        EXPECT_EQ(sent.at("keyType"), c.keyType);
        EXPECT_EQ(sent.at("currPage"), "1");
    }
    // Answers the last of the five choices. Its one month must replace both that were loaded
    // before.
    respondLast(listReply({bill("c", 0, kMay15)}));
    EXPECT_EQ(titles(), (Texts{"2024年05月"}));
}

// ---- Failures, the user and leaving

TEST_F(FinancialBillsTest, BadRepliesNeverCrash) {
    struct Case {
        std::string reply;
        std::size_t bills;
        int sections;
    };
    // A list that is absent, null or an object counts as empty, and entries that are not objects
    // are dropped. An object without members is kept as a bill. Numbers that come as text are read
    // as numbers. The last case has to stay last, because the checks after the loop read its row.
    const std::vector<Case> cases{
        {R"({"error": "-1"})", 0, 0},
        {R"({"error": "-1", "list": null, "totalNum": null})", 0, 0},
        {R"({"error": "-1", "list": {"a": 1}, "totalNum": "x"})", 0, 0},
        {R"({"error": "-1", "list": [null, 3, "x", []]})", 0, 0},
        // No time: no month, so under the empty heading.
        {R"({"error": "-1", "list": [{}]})", 1, 1},
        {R"({"error": "-1", "list": [{"title": 5, "income_amounts": "x", "status": "-7", "sign": null,
             "repayment_time": {"time": null}}]})",
         1, 1},
        {R"({"error": "-1", "list": [{"income_amounts": "12.5", "status": "-3", "repayment_time": {"time": "1722128400000"}}]})",
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        showWith(c.reply);
        EXPECT_EQ(screen->dataArrays.size(), c.bills);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
    }
    // All from text values: "12.5" becomes 12.50, the time gives the day, and status "-3" brings
    // the overdue badge.
    EXPECT_EQ(texts(0, 0), (Texts{"", "12.50元", "07-28"}));
    EXPECT_EQ(imageName(cell(0, 0)->overdueView), "state_exceed");
}

// A bill that came without "sign" still opens its statement, which asks for
// nothing and whose rows say why they open nothing.
TEST_F(FinancialBillsTest, ABillWithoutASignAsksNoStatement) {
    // The last argument is the bare JSON null, not a string with that word.
    showWith(listReply({bill("无编号", 0, kJul28, "1", "null")}));
    // Counted before the tap, so that a request from the statement screen would show as one more.
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    advance(1);
    auto detail = std::dynamic_pointer_cast<FBillDetailViewController>(container->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(transport->count(), before);
    ASSERT_TRUE(driver.tapRow(detail->listView, 0, 1));
    EXPECT_EQ(bannerText(), "系统异常，给您带来的不便敬请谅解");
    EXPECT_EQ(container->topViewController(), detail);
}

TEST_F(FinancialBillsTest, WithoutAUserThePromptAndNothingSent) {
    // Must come before the screen is shown, since opening it is what asks for page 1.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    show();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();
    // A filter choice passes the same check for a user as the opening does, so it prompts instead
    // of sending.
    screen->chooseAtSection(0, 1);
    // The choice asks for a login again; the prompt lies over the search bar.
    ASSERT_NE(driver.topAlert(), nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    ASSERT_TRUE(driver.type(screen->searchBar, "车辆")) << driver.lastRefusal();
    ASSERT_TRUE(driver.search(screen->searchBar));
    // Covers all three attempts: the opening, the choice and the search.
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_NE(driver.topAlert(), nullptr);
}

TEST_F(FinancialBillsTest, NoNetworkShowsTheBannerAndKeepsTheList) {
    showWith(listReply({bill("a", 0, kJul28)}));
    // Switched off after the first page has loaded, so there is a list that the failed refresh
    // could lose.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    // No request means no reply to end the refresh, so the header has to be stopped on this path
    // as well.
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
}

// The back item dismisses the container; the request in flight is
// cancelled and shows nothing.
TEST_F(FinancialBillsTest, BackDismissesAndCancels) {
    // Page 1 is left unanswered, which makes it the request in flight that the back item must
    // cancel.
    show();
    const auto& back = container->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    // The container is gone only once the dismissal has run its time.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(transport->wasCancelled(0));
    // The cancellation must not be reported to the user as a failure.
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace financial_bills_view_controller_test
}  // namespace mw

/*
 * Runs the borrowing bill list in a window with simulated taps and a scripted transport, and
 * checks the requests it sends, its month sections, its cells and where back leads. bill() and
 * listReply() build the server's JSON, show() puts the screen up in one of two containers, and
 * respondLast() answers the newest request. The order matters: the screen must be shown before a
 * reply is given, and the reply given before cells are read. The tests share the fixture's screen,
 * container and window, and the two side menu tests at the end fill these in themselves instead of
 * calling show().
 */
#include "borrow/borrowing_bill_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/account_center_order_view_controller.h"
#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/notification_center.h"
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
#include "kit/widgets/expandable_table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "src/account/month_bill_list_fixture.h"

namespace mw {
namespace borrowing_bill_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// 09:00 in GMT+8 on each day of 2024.
constexpr const char* kMar03 = "1709427600000";
// Falls in the same month as kMar03, so bills on these two days belong to one section. The times
// are text because bill() splices them into its JSON as they are.
constexpr const char* kMar28 = "1711587600000";
constexpr const char* kApr02 = "1712019600000";
constexpr const char* kMay15 = "1715734800000";

// The amount goes into the JSON unquoted, so the caller picks its type: the default carries its
// own quotes and is sent as text, while "1500.5" is sent as a number. Title and sign are quoted
// here but not escaped, so they must not contain quotes or backslashes.
std::string bill(const std::string& title, const std::string& time, int status = -1, int overdue = 0,
                 int checkPeriod = 0, const std::string& amount = "\"1500\"",
                 const std::string& sign = "7001") {
    // The key chechPeriod must keep this spelling: the tap test below depends on the screen
    // reading it to decide isPay.
    return R"({"title": ")" + title + R"(", "sign": ")" + sign + R"(", "repayment_amount": )" + amount +
           R"(, "is_overdue": )" + std::to_string(overdue) + R"(, "status": )" + std::to_string(status) +
           R"(, "chechPeriod": )" + std::to_string(checkPeriod) + R"(, "repayment_time": {"time": )" + time +
           "}}";
}

std::string listReply(const std::vector<std::string>& bills) {
    std::string joined;
    // The comma is added only once something has been joined, so an empty list gives a valid empty
    // array.
    for (const auto& each : bills) joined += (joined.empty() ? "" : ",") + each;
    // totalCount stays 16 however few bills are passed, so the reply announces more bills than it
    // carries.
    return R"({"error": "-1", "msg": "", "page": {"totalCount": 16, "page": [)" + joined + "]}}";
}

class BorrowingBillTest
    : public testing::MonthBillListTest<BorrowingBillViewController, BorrowingBillTableViewCell> {
  protected:
    // Presented in a container of its own, as the account centre shows it
    // (curr 1), or pushed onto one over a first screen (curr 0).
    void show(std::int32_t curr = 1) {
        // curr is set before the screen is given to a container, so it is in place by the time the
        // view is shown.
        auto shown = kit::make<BorrowingBillViewController>();
        shown->curr = curr;
        if (curr == 1) {
            present(shown, kit::make<kit::NavigationController>(shown));
            return;
        }
        // The plain first screen gives back something to pop to. Without it the list would be the
        // root of its container and could not be popped.
        auto holder = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        holder->pushViewController(shown, false);
        present(shown, holder);
    }
    void showWith(const std::string& body) {
        show();
        respondLast(body);
    }
};

TEST_F(BorrowingBillTest, OpensWithTheSearchBarAndAsksPageOneOfTheBills) {
    show();
    ASSERT_EQ(transport->count(), 1u);
    // Compares the whole map, so an added or a dropped parameter fails the test just as a changed
    // value does.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "87"},
                                  {"body", ""},
                                  {"id", "10086"},
                                  {"payType", "0"},
                                  {"isOverType", "0"},
                                  {"keyType", "0"},
                                  {"key", ""},
                                  {"currPage", "1"}}));
    EXPECT_EQ(screen->navigationItem()->titleView(), screen->searchBar);
    EXPECT_EQ(screen->searchBar->placeholder(), "请输入搜索内容");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title, "取消");
    EXPECT_EQ(container->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
}

// Months in the order the server sent them; a month that goes on in the
// next page stays one section.
TEST_F(BorrowingBillTest, MonthsAreSectionsAcrossPages) {
    // The bills arrive as March, April, March. The third joins the first section instead of
    // opening a new one, which gives two sections with 2 and 1 rows.
    showWith(listReply({bill("消费借款 第3期", kMar03), bill("消费借款 第4期", kApr02, -1, 0, 0, "1500.5"),
                        bill("车贷 第1期", kMar28, 1, 0, 0, "16777217.01")}));
    EXPECT_EQ(titles(), (Texts{"2024年03月", "2024年04月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(texts(0, 0), (Texts{"消费借款 第3期", "1500.00元", "03-03"}));
    // Double precision: a single-precision amount would read 16777216.00.
    EXPECT_EQ(texts(0, 1), (Texts{"车贷 第1期", "16777217.01元", "03-28"}));
    EXPECT_EQ(texts(1, 0), (Texts{"消费借款 第4期", "1500.50元", "04-02"}));
    EXPECT_EQ(cell(0, 0)->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);

    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    // The April bill joins the section left by page one and the May bill opens a new one, so the
    // row counts go from 2, 1 to 2, 2, 1.
    respondLast(listReply({bill("消费借款 第5期", kApr02), bill("车贷 第2期", kMay15)}));
    EXPECT_EQ(titles(), (Texts{"2024年03月", "2024年04月", "2024年05月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(texts(1, 1)[0], "消费借款 第5期");
}

TEST_F(BorrowingBillTest, IconsByOverdueAndStatus) {
    struct Case {
        int overdue;
        int status;
        const char* overdueIcon;
        const char* repayIcon;
    };
    // Any overdue value other than 0 shows the overdue icon, as the row with 2 proves. The repay
    // icon goes by the sign of the status: -1 and -2 count as not repaid, 0 and 1 as repaid.
    const Case cases[] = {{1, -1, "state_exceed", "state_did_not"},
                          {1, -2, "state_exceed", "state_did_not"},
                          {1, 1, "state_exceed", "state_has_been"},
                          {0, -1, "", "state_did_not"},
                          {0, -2, "", "state_did_not"},
                          {0, 0, "", "state_has_been"},
                          {0, 1, "", "state_has_been"},
                          {2, 0, "state_exceed", "state_has_been"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.overdue) + "/" + std::to_string(c.status));
        showWith(listReply({bill("账单", kMar03, c.status, c.overdue)}));
        auto row = cell(0, 0);
        ASSERT_NE(row, nullptr);
        // Both icons are placed from the left edge of the money label, so the expected frames are
        // built on its actual position and not on a fixed number.
        const double x = row->moneyLabel->frame().x();
        EXPECT_EQ(imageName(row->overdueView), c.overdueIcon);
        EXPECT_EQ(imageName(row->repayView), c.repayIcon);
        if (c.overdue) {
            EXPECT_EQ(row->overdueView->frame(), kit::Rect(x, 30, 20, 20));
            // The overdue icon's 20 points plus a gap of 4. If x were 100, the repay icon would
            // start at 124.
            EXPECT_EQ(row->repayView->frame(), kit::Rect(x + 24, 30, 30, 20));
        } else {
            // Without an overdue mark the icon shrinks to nothing but the gap stays, so the repay
            // icon starts at x + 4.
            EXPECT_EQ(row->overdueView->frame(), kit::Rect(x, 30, 0, 0));
            EXPECT_EQ(row->repayView->frame(), kit::Rect(x + 4, 30, 30, 20));
        }
    }
}

// The bill detail shows its repay button (isPay false) only for an unpaid
// bill with no period left to check.
TEST_F(BorrowingBillTest, ATapOpensTheBillDetailWithIsPayByStatusAndCheckPeriod) {
    struct Case {
        int status;
        int checkPeriod;
        bool isPay;
    };
    // isPay is false only when the status is negative and the check period is 0 or less. Either
    // condition failing is enough for true: -1 with 1 fails on the period, 1 with 0 on the status.
    const Case cases[] = {{-1, 0, false}, {-2, 0, false}, {-1, -1, false}, {-1, 1, true},
                          {-1, 2, true},  {-2, 2, true},  {1, 0, true},    {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.checkPeriod));
        // Pushed and not presented, so that the detail screen opened by the tap ends up on top of
        // the same container, where the test looks for it.
        show(0);
        // The sign 7003 differs from the default in bill(), so the billId checked below can only
        // have come from this row.
        respondLast(listReply({bill("账单", kMar03, c.status, 0, c.checkPeriod, "1", "7003")}));
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
        drain();
        auto detail = std::dynamic_pointer_cast<BillingDetailsViewController>(container->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->billId, "7003");
        EXPECT_EQ(detail->isPay, c.isPay);
    }
}

// A repayment accepted in any bill detail reloads from page 1.
TEST_F(BorrowingBillTest, ARepaymentElsewhereReloadsFromPageOne) {
    showWith(listReply({bill("a", kMar03)}));
    // Moves the list on to page 2 first; otherwise a reload that merely repeated the current page
    // would also ask for page 1.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(listReply({bill("b", kApr02)}));
    const std::size_t before = transport->count();
    // The object posted is a bare int, unrelated to this list or to any detail it opened, so the
    // reload must not depend on it. The request is expected at once, without draining the queue.
    kit::NotificationCenter::defaultCenter().post("BorrowingBillSuccess", std::make_shared<int>(0));
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(listReply({bill("a", kMar03, 0)}));
    // April came from page 2 and is gone, so the reload replaced the list and did not add to it.
    // The status of the March bill went from -1 to 0, which changes its icon.
    EXPECT_EQ(titles(), (Texts{"2024年03月"}));
    EXPECT_EQ(imageName(cell(0, 0)->repayView), "state_has_been");
}

// A search asks page 1 and replaces bills and months; a refusal leaves the
// list as it was.
TEST_F(BorrowingBillTest, ASearchStartsAgainAndARefusalKeepsTheList) {
    // Three pages with one month each give the list three sections, so both keeping it and
    // replacing it can be told from the row counts.
    showWith(listReply({bill("a", kMar03)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(listReply({bill("b", kApr02)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(listReply({bill("c", kMay15)}));

    ASSERT_TRUE(driver.tap(screen->searchBar->searchField()));
    ASSERT_TRUE(driver.type(screen->searchBar, "车贷"));
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(lastSent().at("key"), "车贷");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    // Any code but "-1" would do to tell this reply from the accepted ones above; the message it
    // carries is what the banner must show.
    respondLast(R"({"error": "-2", "msg": "查询失败"})");
    EXPECT_EQ(bannerText(), "查询失败");
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 1, 1}));

    // Nothing is typed this time. The field still holds the text of the refused search, and the
    // same key is sent again.
    ASSERT_TRUE(driver.tap(screen->searchBar->searchField()));
    ASSERT_TRUE(driver.search(screen->searchBar));
    EXPECT_EQ(lastSent().at("key"), "车贷");
    respondLast(listReply({bill("车贷 第1期", kApr02)}));
    // April was also among the old sections, but its single row is now the searched bill, and
    // March and May are gone.
    EXPECT_EQ(titles(), (Texts{"2024年04月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
}

TEST_F(BorrowingBillTest, CancelGivesUpTheKeyboardAndKeepsTheText) {
    showWith(listReply({}));
    ASSERT_TRUE(driver.tap(screen->searchBar->searchField()));
    ASSERT_TRUE(driver.type(screen->searchBar, "消费"));
    // Counted after typing, so the last check shows that cancel itself sends no search.
    const std::size_t before = transport->count();
    const auto& right = container->navigationBar()->rightItemViews();
    ASSERT_EQ(right.size(), 1u);
    ASSERT_TRUE(driver.tap(right[0]));
    EXPECT_FALSE(screen->searchBar->isEditing());
    EXPECT_EQ(screen->searchBar->text(), "消费");
    EXPECT_EQ(transport->count(), before);
}

TEST_F(BorrowingBillTest, BadRepliesNeverCrash) {
    struct Case {
        std::string reply;
        std::size_t bills;
        int sections;
    };
    // Each case gives a reply, the number of bills kept and the number of sections. Array entries
    // that are not objects are dropped, while an empty object still counts as a bill.
    const std::vector<Case> cases{
        {R"({"error": "-1"})", 0, 0},
        {R"({"error": "-1", "page": null})", 0, 0},
        {R"({"error": "-1", "page": {"page": "x", "totalCount": "y"}})", 0, 0},
        {R"({"error": "-1", "page": {"page": [null, 3, "x"]}})", 0, 0},
        // Without a due date a bill has no month: both under the empty heading.
        {R"({"error": "-1", "page": {"page": [{"repayment_time": null}, {}]}})", 2, 1},
        {R"({"error": "-1", "page": {"page": [{"title": 5, "repayment_amount": "x", "status": "a",
             "is_overdue": "b", "chechPeriod": null, "sign": null, "repayment_time": {"time": "1709427600000"}}]}})",
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Every case opens a new screen, so no rows are left over from the case before.
        showWith(c.reply);
        EXPECT_EQ(screen->dataArrays.size(), c.bills);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
    }
    // The screen is still that of the last case. Its numeric title is shown as text, the amount
    // "x" becomes 0.00, and a time sent as text is still read as a date.
    EXPECT_EQ(texts(0, 0), (Texts{"5", "0.00元", "03-03"}));
    EXPECT_EQ(imageName(cell(0, 0)->overdueView), "");
    // The unreadable status "a" counts as 0, which the list shows as repaid.
    EXPECT_EQ(imageName(cell(0, 0)->repayView), "state_has_been");
}

// ---- Back

TEST_F(BorrowingBillTest, BackPopsWhenPushed) {
    show(0);
    const auto& back = container->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    // The pop is animated, so the top of the container is checked only after the transition has
    // had time to finish.
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(container->topViewController(), screen);
    // The page one request was never answered. Leaving the screen cancels it, and that
    // cancellation must not show up as an error banner.
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_EQ(bannerText(), "");
}

// Presented by the account centre there is no side menu around it: back
// closes the presentation.
TEST_F(BorrowingBillTest, BackFromThePresentedListDismissesIt) {
    show(1);
    const auto& back = container->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    advance(kit::ViewController::transitionDuration);
    // root is the controller the list was presented from, so nothing may be left presented on it
    // once the transition is over.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// As a person opens it: the main container that start-up builds is the
// window's root, the account centre is presented over its tabs, and its
// "借款账单" presents the list. The side menu lies under the presentations,
// not around the list: back closes the list and leaves the tabs as they were.
TEST_F(BorrowingBillTest, BackFromTheListTheAccountCentreOpenedOverTheMainContainerClosesIt) {
    // The tabs are one shared instance that outlives a test. It has to be reset before
    // mainContainer() is called, because the main container takes that instance as its content.
    TabViewController::resetShared();
    window = kit::make<kit::Window>();
    AppDelegate::shared()->setWindow(window);
    auto sideMenu = AppDelegate::mainContainer();
    window->setRootViewController(sideMenu);
    window->makeKeyAndVisible();
    drain();
    const auto tabs = TabViewController::shareTableView();
    auto centre = kit::make<AccountCenterOrderViewController>();
    auto centreContainer = kit::make<kit::NavigationController>(centre);
    tabs->presentViewController(centreContainer, false);
    advance(1);

    // The row has to be expanded first, since its sub rows can be tapped only while it is open.
    // Index 1 is the second sub row.
    ASSERT_TRUE(driver.tapExpandableRow(centre->tableView, {0, 0}));
    ASSERT_TRUE(driver.tapSubRow(centre->tableView, {0, 0}, 1)) << driver.lastRefusal();
    advance(1);
    // show() is not used here, so container and screen are taken from what the account centre
    // really presented. A failed cast gives null and stops the test before it is used.
    container = std::dynamic_pointer_cast<kit::NavigationController>(centre->presentedViewController());
    ASSERT_NE(container, nullptr);
    screen = std::dynamic_pointer_cast<BorrowingBillViewController>(container->topViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->curr, 1);
    EXPECT_EQ(window->topViewController(), container);

    ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(centre->presentedViewController(), nullptr);
    // Only the list's own presentation is closed: the account centre is on top again, and the side
    // menu beneath still holds the same tabs with its menu hidden.
    EXPECT_EQ(window->topViewController(), centreContainer);
    EXPECT_EQ(sideMenu->contentViewController(), tabs);
    EXPECT_FALSE(sideMenu->isMenuVisible());
    TabViewController::resetShared();
}

// A list that is itself the side menu's content gives the tabs back.
TEST_F(BorrowingBillTest, BackInsideTheSideMenuGivesTheTabsBack) {
    // Built by hand because show() has no way to put the list's container inside a side menu.
    screen = kit::make<BorrowingBillViewController>();
    screen->curr = 1;
    container = kit::make<kit::NavigationController>(screen);
    auto sideMenu = kit::make<kit::SideMenuController>(container, kit::make<kit::ViewController>());
    window = kit::make<kit::Window>();
    window->setRootViewController(sideMenu);
    window->makeKeyAndVisible();
    drain();
    ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
    drain();
    // curr is 1, as for a presented list, yet here back swaps the side menu's content for the
    // shared tabs, since there is no presentation to close.
    EXPECT_EQ(sideMenu->contentViewController(), TabViewController::shareTableView());
}

}  // namespace
}  // namespace borrowing_bill_view_controller_test
}  // namespace mw

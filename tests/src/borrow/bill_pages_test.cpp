// The pages behind a borrower's bill: the loan summary from the loaded bill
// or from the server, and the repayment history.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/borrowing_bill_detail_view_controller.h"
#include "borrow/borrowingdetails2_view_controller.h"
#include "borrow/repayment_historical_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace bill_pages_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;
using Texts = std::vector<std::string>;

// What the server summary shows before a reply and after a failure; a value is appended directly
// behind the colon. These colons are ASCII, while the summary of a loaded bill uses full-width
// ones, so the two pages' texts are not interchangeable.
const Texts kCaptions = {
    "借款标标题:", "借款总额:", "本息合计:", "借款期数:", "年利率:", "每期还款:", "已还期数:", "剩余期限:"};

// Works for both summary pages because they name their eight labels alike. The order matches
// kCaptions, which lets whole lists be compared.
template <class Page>
Texts lineTexts(const Page& page) {
    Texts out;
    for (const auto& label : {page.borrowTitle, page.borrowAmount, page.interestSum, page.borrowNum,
                              page.annualRate, page.eachPayment, page.paidPeriods, page.remainPeriods})
        out.push_back(label->text());
    return out;
}

class BillPagesTest : public testing::NetTestCase {
  protected:
    // The members below are initialised before this body runs, so app, window and navigation are
    // ready to be joined. The user is logged in before a page can be pushed, since the server
    // summary needs the id.
    BillPagesTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~BillPagesTest() override {
        // The banner is a shared object and could otherwise carry an error over into the next
        // test.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // Pushes without animation and drains, so a request that the page makes on opening can be
    // inspected or answered right after the call.
    void push(const std::shared_ptr<kit::ViewController>& page) {
        navigation->pushViewController(page, false);
        drain();
    }
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Must stay below opener: members are initialised in the order of declaration, and this one
    // takes opener as its root.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

// ---- The summary from the loaded bill

TEST_F(BillPagesTest, TheSummaryOfTheLoadedBillFormatsItsEightLines) {
    auto page = kit::make<BorrowingBillDetailViewController>();
    page->billDetail.bidTitle = "个人消费周转借款";
    page->billDetail.loanAmount = "50000.00";
    page->billDetail.loanPrincipalInterest = "53239.80";
    page->billDetail.loanPeriods = 12;
    page->billDetail.apr = 9.6;
    page->billDetail.currentPayAmount = "4436.65";
    // Paying 14 of 12 periods leaves -2, and the page prints both figures as given, without
    // limiting them to the loan's length.
    page->billDetail.hasPayedPeriods = 14;
    page->billDetail.remainPeriods = -2;
    push(page);
    // The lines come from billDetail alone, so this page sends nothing.
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "借款标详细情况");
    // The rate without decimals (9.6 reads 10%); a negative remainder as it is.
    EXPECT_EQ(lineTexts(*page), (Texts{"借款标标题：个人消费周转借款", "借款总额：50000.00 元",
                                       "本息合计：53239.80 元", "借款期数：12 期", "年利率：10%",
                                       "每期还款：4436.65 元", "已还期数：14 期", "剩余期限：-2 期"}));
    // The eighth line has index 7, which puts it at y 70 + 7 * 35 = 315, with a margin of 15 on
    // either side.
    EXPECT_EQ(page->remainPeriods->frame(),
              kit::Rect(15, 70 + 7 * 35, page->view()->bounds().width() - 30, 30));

    // A bill without data still shows all eight lines: amounts keep a space and their unit after
    // an empty text, and counts and rate read 0.
    auto empty = kit::make<BorrowingBillDetailViewController>();
    push(empty);
    EXPECT_EQ(lineTexts(*empty), (Texts{"借款标标题：", "借款总额： 元", "本息合计： 元", "借款期数：0 期",
                                        "年利率：0%", "每期还款： 元", "已还期数：0 期", "剩余期限：0 期"}));
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    // The empty summary was pushed on top of the first one, so going back leads there and not to
    // the opener.
    EXPECT_EQ(navigation->topViewController(), page);
}

// ---- The summary from the server

std::shared_ptr<Borrowingdetails2ViewController> serverSummary() {
    auto page = kit::make<Borrowingdetails2ViewController>();
    page->setBillId("7001");
    // Differs from the logged-in user's 10086, so the test can tell which of the two ids was sent.
    page->setKId("999");
    return page;
}

TEST_F(BillPagesTest, TheServerSummarySendsTheUsersIdAndShowsTheTextsAsSent) {
    auto page = serverSummary();
    push(page);
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("38"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    // The logged-in user, not whatever the opener set.
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("billId"), Text("7001"));
    // While the reply is outstanding, the lines show their bare captions.
    EXPECT_EQ(lineTexts(*page), kCaptions);

    // Numbers and texts are mixed: 12 and "9.6" are both appended as sent. The rate is not rounded
    // here, unlike the summary of a loaded bill, where 9.6 reads 10%.
    answer({{"error", "-1"},
            {"borrowTitle", "个人消费周转借款"},
            {"borrowAmount", "50000.00"},
            {"interestSum", nullptr},
            {"borrowNum", 12},
            {"annualRate", "9.6"},
            {"eachPayment", "4436.65"},
            {"paidPeriods", 5}});
    // A null or missing value leaves the caption alone.
    EXPECT_EQ(lineTexts(*page),
              (Texts{"借款标标题:个人消费周转借款", "借款总额:50000.00", "本息合计:", "借款期数:12",
                     "年利率:9.6", "每期还款:4436.65", "已还期数:5", "剩余期限:"}));
}

TEST_F(BillPagesTest, TheServerSummaryKeepsItsCaptionsOnEveryFailure) {
    auto refused = serverSummary();
    push(refused);
    // The refusal carries a title as well, to show that data in a refused reply does not reach the
    // page.
    answer({{"error", "-8"}, {"msg", "账单不存在"}, {"borrowTitle", "不该显示"}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "账单不存在");
    EXPECT_EQ(lineTexts(*refused), kCaptions);

    // The new delegate has no user. It replaces the logged-in one from the fixture, so the next
    // page must ask for a login and send nothing.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    const std::size_t before = transport->count();
    auto alone = serverSummary();
    push(alone);
    EXPECT_EQ(transport->count(), before);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(lineTexts(*alone), kCaptions);
}

// ---- The repayment history

HistoryRepayment period(const std::string& title, std::int64_t number, std::int64_t overdue,
                        std::int64_t status, const std::string& amount = "4436.65",
                        const std::string& time = "2024-03-03") {
    // The amount and time have defaults, so a case names only the fields that decide its icons.
    HistoryRepayment made;
    made.title = title;
    made.period = number;
    made.overdueMark = overdue;
    made.status = status;
    made.currentPayAmount = amount;
    made.repaymentTime = time;
    return made;
}

std::string imageName(const std::shared_ptr<kit::ImageView>& view) {
    // No picture becomes an empty name, which lets the table of cases write a missing icon as "".
    return view->image ? view->image->name() : "";
}

TEST_F(BillPagesTest, TheHistoryShowsACardPerPeriodWithItsIcons) {
    auto empty = kit::make<RepaymentHistoricalViewController>();
    push(empty);
    EXPECT_EQ(empty->tableView->numberOfSections(), 0);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "历史还款记录");

    auto page = kit::make<RepaymentHistoricalViewController>();
    // Arguments after the title are the period number, the overdue mark and the status. Marks 1
    // and 3 must both show the overdue icon and 0 none; statuses 0 and 1 count as repaid, -1 and
    // -2 as not repaid.
    page->historyArrays = {period("消费借款", 1, 1, -1), period("消费借款", 2, 0, 1),
                           period("消费借款", 3, 0, 0), period("消费借款", 4, 3, -2),
                           period("消费借款", 5, 0, -1, "4436.70", "")};
    push(page);
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_EQ(page->tableView->numberOfSections(), 5);
    struct Case {
        int section;
        const char* overdue;
        const char* repay;
    };
    const Case cases[] = {{0, "state_exceed", "state_did_not"},
                          {1, "", "state_has_been"},
                          {2, "", "state_has_been"},
                          {3, "state_exceed", "state_did_not"},
                          {4, "", "state_did_not"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Brings the card into view first, so that its cell exists when it is fetched.
        page->tableView->scrollToRowAtIndexPath({c.section, 0}, kit::TableViewScrollPosition::Top, false);
        auto cell = std::dynamic_pointer_cast<HistoryRepaymentTableViewCell>(
            page->tableView->cellForRowAtIndexPath({c.section, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel->text(), "消费借款（第" + std::to_string(c.section + 1) + "期）");
        EXPECT_EQ(imageName(cell->overdueView), c.overdue);
        EXPECT_EQ(imageName(cell->repayView), c.repay);
        const double x = cell->titleLabel->frame().x();
        // An overdue icon takes 20 points, so the repayment icon starts at x + 24 behind it and at
        // x + 4 without it. The amount follows 42 further on, at x + 66 or x + 46.
        const double repayX = *c.overdue ? x + 24 : x + 4;
        EXPECT_EQ(cell->repayView->frame(), kit::Rect(repayX, 30, 30, 20));
        EXPECT_EQ(cell->moneyLabel->frame(), kit::Rect(repayX + 42, 30, 100, 20));
        // The last card has its own amount and an empty time, which must show as an empty label
        // and not as another card's date.
        EXPECT_EQ(cell->moneyLabel->text(), c.section == 4 ? "4436.70" : "4436.65");
        EXPECT_EQ(cell->timeLabel->text(), c.section == 4 ? "" : "2024-03-03");
    }
    ASSERT_TRUE(driver.tapRow(page->tableView, 0, 0));
    // Tapping a card leaves nothing selected.
    EXPECT_FALSE(page->tableView->indexPathForSelectedRow().has_value());
}

}  // namespace
}  // namespace bill_pages_test
}  // namespace mw

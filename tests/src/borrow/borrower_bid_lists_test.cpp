/*
 * Checks the borrower's four bid lists (auditing, tender, payment, successful) with one shared set
 * of tests, since they differ in title, operation, row and what they hand to the detail but page
 * in the same way. A Stage picks the screen, and make() wraps it in a List whose functions reach
 * the table and the page cursor without naming the screen's type. The fixture presents that screen
 * over an opener, a recorded transport takes its requests, and the test supplies each reply by
 * hand. A reply has to be given after the request it answers, because answer() always goes to the
 * newest one. Each bid is a table section with a single row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/auditing_view_controller.h"
#include "borrow/payment_view_controller.h"
#include "borrow/successfully_view_controller.h"
#include "borrow/tender_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace borrower_bid_lists_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// What a test needs of one list, whatever its record and row.
struct List {
    // The table is fetched through a function on each use, not stored, because the List is made
    // before the screen is presented and the table view need not exist by then. The page count is
    // likewise read afresh from the cursor.
    std::shared_ptr<kit::ViewController> screen;
    std::function<std::shared_ptr<kit::TableView>()> table;
    std::function<std::int64_t()> pagesRead;
};

// Works for any screen with a tableView and a cursor member, so the four classes need no common
// base for it. The lambdas hold the shared pointer and keep the screen alive as long as the List.
template <class Screen>
List listOf(std::shared_ptr<Screen> screen) {
    return {screen, [screen] { return screen->tableView; }, [screen] { return screen->cursor.pagesRead(); }};
}

enum class Stage { Auditing, Tender, Payment, Successfully };

List make(Stage stage) {
    switch (stage) {
        case Stage::Auditing:
            return listOf(kit::make<AuditingViewController>());
        case Stage::Tender:
            return listOf(kit::make<TenderViewController>());
        case Stage::Payment:
            return listOf(kit::make<PaymentViewController>());
        case Stage::Successfully:
            return listOf(kit::make<SuccessfullyViewController>());
    }
    // Reached only for a value outside the enum. The List returned then has no screen, and calling
    // its empty functions would throw.
    return {};
}

const std::vector<Stage> kStages{Stage::Auditing, Stage::Tender, Stage::Payment, Stage::Successfully};

// A row every record reads: bid 2000 + index.
Json bid(int index) {
    // Holds the members of all four records together, so one row serves every list. Texts and
    // numbers are mixed on purpose. The time 1719878400000 is midnight UTC on 2 July 2024, so it
    // reads 2024-07-02 at GMT+8 as well.
    return {{"title", "借款" + std::to_string(index)},
            {"id", std::to_string(2000 + index)},
            {"product_item_count", "2"},
            {"user_item_count_false", 1},
            {"loan_schedule", "45.5"},
            {"small_image_filename", "/images/bid1.png"},
            {"amount", "5000"},
            {"period", "2"},
            {"period_unit", "0"},
            {"repayment_time", {{"time", 1719878400000}}},
            {"last_repay_time", {{"time", 1719878400000}}},
            {"apr", "12"},
            {"status", "4"}};
}

Json bids(int from, int count) {
    // The range starts at `from` and has `count` rows: bids(3, 2) gives 借款3 and 借款4, which lets a
    // test tell by title which page a row came from.
    Json rows = Json::array();
    for (int index = from; index < from + count; ++index) rows.push_back(bid(index));
    return rows;
}

Json reply(const Json& page, const Json& totalNum = 20) {
    // The default total of 20 is more than the rows these tests send, so a list is not full after
    // its first page.
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", totalNum}, {"page", page}};
}

class BorrowerBidListsTest : public testing::NetTestCase {
  protected:
    BorrowerBidListsTest() {
        kit::Application::shared().reset();
        // The image loader keeps its records across tests, so they are cleared both before and
        // after.
        kit::ImageLoader::reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~BorrowerBidListsTest() override {
        // Several tests end with requests still unanswered, such as a detail's load. They are
        // dropped first, while the members are still alive and before the shared objects are
        // reset.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    void open(Stage stage) {
        // A test that walks through the stages calls this repeatedly, and the previous container
        // has to be dismissed before the opener can present the next. On the first call there is
        // none.
        if (navigation) {
            opener->dismissViewController(false);
            drain();
        }
        list = make(stage);
        navigation = kit::make<BaseNavigationVC>(list.screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void answer(const Json& body) {
        // Goes to the newest request, whichever screen sent it. After a detail has opened, that is
        // the detail's request and not the list's.
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(Stage stage, const Json& page) {
        open(stage);
        answer(reply(page));
    }
    Params lastSent() const {
        Params params;
        // Leaves out `_t` and `_s` so the remaining query can be compared as a whole map, where an
        // extra or absent parameter fails. At least one request must have been sent, or the index
        // is out of range.
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    std::string sentPage() const { return lastSent().at("currPage"); }
    int sections() const { return list.table()->numberOfSections(); }
    // A table makes cells only for rows near the visible part, so it is laid out first and
    // scrolled if the wanted row has no cell yet. The result is null when the cell is of another
    // class, which the callers check with ASSERT_NE.
    template <class Cell>
    std::shared_ptr<Cell> cell(int section) {
        auto table = list.table();
        table->layoutIfNeeded();
        if (!table->cellForRowAtIndexPath({section, 0}))
            table->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, 0}));
    }
    std::string titleOf(int section) {
        auto row = cell<kit::TableViewCell>(section);
        // Relies on the title being the first subview of the content view in all four row classes;
        // adding a view before it would break this helper.
        return row ? kit::testing::Driver::textOf(*row->contentView()->subviews()[0]) : "";
    }
    std::shared_ptr<BorrowingDetailsViewController> tap(int section) {
        // The driver takes the row before the section, so the section is the last argument. The
        // result is null if the tap led to something other than the detail.
        EXPECT_TRUE(driver.tapRow(list.table(), 0, section));
        drain();
        return std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    }
    // The text counts only while the banner is visible; a dismissed banner reads as empty.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    void dismissBanner() { kit::Banner::shared()->dismiss(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    List list;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- The four lists as one table

TEST_F(BorrowerBidListsTest, EachListHasItsTitleOperationLookAndHandOver) {
    struct Case {
        Stage stage;
        const char* title;
        const char* operation;
        kit::Color background;
        // What the detail is told of bid 4294967297 titled "大额借款" at 99.9%.
        std::string titleString;
        double progressnum;
        std::int64_t stateNum;
    };
    // Only the waiting list passes its progress on, and only the repayment list withholds the
    // title. The state numbers do not follow the order of the stages: repaying is 4 and successful
    // is 3.
    const std::vector<Case> cases{
        {Stage::Auditing, "审核中的借款标", "90", kit::Color::rgb(245, 245, 245), "大额借款", 0, 1},
        {Stage::Tender, "等待满标的借款标", "91", kit::Color::rgb(245, 245, 245), "大额借款", 99.9, 2},
        {Stage::Payment, "还款中的借款", "92", kit::Color::rgb(245, 245, 245), "", 0, 4},
        {Stage::Successfully, "已成功的借款标", "93", kit::Color::whiteColor(), "大额借款", 0, 3},
    };
    Json large = bid(0);
    // This is 2^32 + 1, which would become 1 if the id passed through a 32-bit integer on its way
    // to the detail.
    large["id"] = "4294967297";
    large["title"] = "大额借款";
    large["loan_schedule"] = "99.9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.stage);
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), c.title);
        EXPECT_EQ(list.screen->view()->backgroundColor, c.background);
        EXPECT_EQ(lastSent(),
                  (Params{{"OPT", c.operation}, {"body", ""}, {"currPage", "1"}, {"id", "10086"}}));
        answer(reply(Json::array({bid(0), large})));
        ASSERT_EQ(sections(), 2);
        EXPECT_EQ(list.table()->rectForRowAtIndexPath({0, 0}).height(), 60);
        EXPECT_EQ(cell<kit::TableViewCell>(0)->accessoryType,
                  kit::TableViewCellAccessoryType::DisclosureIndicator);

        // The id travels at 64 bits.
        const auto detail = tap(1);
        ASSERT_NE(detail, nullptr);
        // The selection is cleared after the tap, so the row is not left highlighted when the user
        // returns.
        EXPECT_FALSE(list.table()->indexPathForSelectedRow());
        EXPECT_EQ(detail->borrowID, "4294967297");
        EXPECT_EQ(detail->titleString, c.titleString);
        EXPECT_EQ(detail->progressnum, c.progressnum);
        EXPECT_EQ(detail->stateNum, c.stateNum);
        // The newest request is now the detail's own, operation 11. The same check after the
        // return shows that the list, whose operations are 90 to 93, sent nothing when it
        // reappeared.
        EXPECT_EQ(lastSent().at("OPT"), "11");
        navigation->popViewController(false);
        drain();
        // The rows are still there on return; nothing is asked again.
        EXPECT_EQ(sections(), 2);
        EXPECT_EQ(lastSent().at("OPT"), "11");

        // Back dismisses the list's container.
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        driver.advance(1);
        EXPECT_EQ(opener->presentedViewController(), nullptr);
        // The container is already dismissed, so the pointer is cleared to keep the next open()
        // from dismissing it a second time.
        navigation = nullptr;
    }
}

// ---- Paging

TEST_F(BorrowerBidListsTest, PullUpAddsTheNextPageAndPullDownReplacesAll) {
    // The cursor moves on after every accepted page, even an empty one, and a pull-down starts it
    // over at page 1.
    for (Stage stage : kStages) {
        SCOPED_TRACE(static_cast<int>(stage));
        openWith(stage, bids(0, 3));
        ASSERT_EQ(sections(), 3);

        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "2");
        answer(reply(bids(3, 2)));
        EXPECT_EQ(sections(), 5);
        EXPECT_EQ(titleOf(4), "借款4");
        EXPECT_EQ(list.pagesRead(), 2);

        // Past the last page: nothing is added, and the next pull-up still asks one page more.
        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "3");
        // The empty page adds no row but counts as read, which is why the next pull-up asks for
        // page 4 and not page 3 again.
        answer(reply(Json::array()));
        EXPECT_EQ(sections(), 5);
        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "4");
        answer(reply(Json::array()));

        ASSERT_TRUE(driver.pullToRefresh(list.table()));
        EXPECT_EQ(sentPage(), "1");
        // One row replaces five, and its title shows it is the new one and not a remainder of the
        // old rows.
        answer(reply(bids(7, 1)));
        EXPECT_EQ(sections(), 1);
        EXPECT_EQ(titleOf(0), "借款7");
        EXPECT_FALSE(kit::RefreshHeader::of(*list.table())->isRefreshing());
        EXPECT_FALSE(kit::LoadMoreFooter::of(*list.table())->isRefreshing());
    }
}

// A page is counted as read only when it has been accepted. A refusal, a timeout and a missing
// network each leave the cursor where it was, so page 2 is asked for until it comes.
TEST_F(BorrowerBidListsTest, AFailedPageIsAskedForAgainAndTheRowsStay) {
    for (Stage stage : kStages) {
        SCOPED_TRACE(static_cast<int>(stage));
        openWith(stage, bids(0, 2));

        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "2");
        answer({{"error", "1"}, {"msg", "系统繁忙"}});
        EXPECT_EQ(bannerText(), "系统繁忙");
        dismissBanner();

        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "2");
        // A timeout shows no banner, unlike a refusal, whose message is shown. The next pull-up
        // asks for page 2 in both cases.
        transport->failLast(kit::Error::timedOut());
        drain();
        EXPECT_EQ(bannerText(), "");

        kit::Reachability::setNetworkAvailable(false);
        const std::size_t sent = transport->count();
        ASSERT_TRUE(driver.loadMore(list.table()));
        // With no network nothing is sent, so no reply will ever stop the footer; the list has to
        // end the refreshing by itself.
        EXPECT_EQ(transport->count(), sent);
        EXPECT_EQ(bannerText(), "无可用网络");
        EXPECT_FALSE(kit::LoadMoreFooter::of(*list.table())->isRefreshing());
        kit::Reachability::setNetworkAvailable(true);
        dismissBanner();

        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "2");
        answer(reply(bids(2, 1)));
        EXPECT_EQ(sections(), 3);
        EXPECT_EQ(list.pagesRead(), 2);

        // A failed pull-down keeps the rows too, in the waiting list as well;
        // the next pull-up asks for page 1 again, whose reply replaces them.
        ASSERT_TRUE(driver.pullToRefresh(list.table()));
        EXPECT_EQ(sections(), 3);
        answer({{"error", "1"}, {"msg", "系统繁忙"}});
        EXPECT_EQ(sections(), 3);
        dismissBanner();
        ASSERT_TRUE(driver.loadMore(list.table()));
        EXPECT_EQ(sentPage(), "1");
        // The two rows replace the three, because the failed pull-down had already set the cursor
        // back to the start. Appending them would give five.
        answer(reply(bids(5, 2)));
        EXPECT_EQ(sections(), 2);
        EXPECT_EQ(titleOf(0), "借款5");
    }
}

TEST_F(BorrowerBidListsTest, WithoutAUserThePromptAndNothingSent) {
    app->userInfo = nullptr;
    for (Stage stage : kStages) {
        SCOPED_TRACE(static_cast<int>(stage));
        // Counted anew for each stage, so the check concerns only the opening of this list.
        const std::size_t sent = transport->count();
        open(stage);
        EXPECT_EQ(transport->count(), sent);
        ASSERT_NE(driver.topAlert(), nullptr);
        EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
        // Cancelled by its button so the prompt found for the next stage is that stage's own.
        ASSERT_TRUE(driver.tapAlertButton("取消")) << driver.lastRefusal();
        drain();
    }
}

TEST_F(BorrowerBidListsTest, TheRepaymentListAlsoRedrawsOnTheClock) {
    openWith(Stage::Payment, bids(0, 2));
    // Drawn as soon as the reply is kept...
    EXPECT_EQ(sections(), 2);
    ASSERT_TRUE(driver.loadMore(list.table()));
    answer(reply(bids(2, 2)));
    EXPECT_EQ(sections(), 4);
    // ...and again 1.5 s after asking, whatever came.
    ASSERT_TRUE(driver.pullToRefresh(list.table()));
    // The timed redraw comes while the reply is still out. It has to draw the four rows already
    // kept, not an empty table.
    driver.advance(1.5);
    EXPECT_EQ(sections(), 4);
    answer(reply(bids(9, 1)));
    EXPECT_EQ(sections(), 1);
    // Lets any redraw still waiting on the clock run after the reply, to show that it does not
    // bring the old rows back.
    driver.advance(2);
    EXPECT_EQ(sections(), 1);
    EXPECT_EQ(titleOf(0), "借款9");
}

// ---- What a row shows

TEST_F(BorrowerBidListsTest, MaterialsRowsShowTheCountsAndTheProgress) {
    // The three rows cover no picture, an absolute picture address and a relative one, along with
    // progress given as a text and as a number. Both materials lists then get the same page.
    Json bare = bid(1);
    bare.erase("small_image_filename");
    Json full = bid(2);
    full["loan_schedule"] = 100;
    full["small_image_filename"] = "http://pictures.test/b.png";
    Json almost = bid(3);
    almost["loan_schedule"] = "99.9";
    almost["product_item_count"] = 7;
    almost["user_item_count_false"] = "3";
    const Json page = Json::array({bare, full, almost});

    openWith(Stage::Auditing, page);
    auto under = cell<AuditingTableViewCell>(2);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->titleLabel->text(), "借款3");
    EXPECT_EQ(under->nopostLabel->text(), "7");
    EXPECT_EQ(under->nopassLabel->text(), "3");
    // The auditing list has the progress views in its row but leaves them empty, although the
    // reply carries a loan_schedule of 99.9.
    EXPECT_EQ(under->roundimgView->image, nullptr);
    EXPECT_EQ(under->progressLabel->text(), "");
    // The placeholder shows until the picture comes, and for a bid without one.
    const auto missing = kit::ImageLoader::record(*cell<AuditingTableViewCell>(0)->typeView);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->url, "");
    EXPECT_EQ(missing->placeholder, "default_head");
    EXPECT_EQ(kit::ImageLoader::record(*cell<AuditingTableViewCell>(1)->typeView)->url,
              "http://pictures.test/b.png");
    // A relative path is put behind the server's address, while an address that is already
    // absolute, as in the row before, is kept as it is.
    EXPECT_EQ(kit::ImageLoader::record(*under->typeView)->url, "http://server.test/images/bid1.png");

    openWith(Stage::Tender, page);
    // The percentage is cut, not rounded: 45.5 gives 45% and 99.9 gives 99%, so 100% appears only
    // for a bid that is really full.
    const std::vector<std::string> progress{"45%", "100%", "99%"};
    for (int section = 0; section < 3; ++section) {
        auto waiting = cell<TenderTableViewCell>(section);
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->progressLabel->text(), progress[section]);
        ASSERT_NE(waiting->roundimgView->image, nullptr);
        EXPECT_EQ(waiting->roundimgView->image->name(), "round_back");
        // Unlike the auditing list, this one asks for the picture without any placeholder.
        EXPECT_EQ(kit::ImageLoader::record(*waiting->typeView)->placeholder, std::nullopt);
    }
    EXPECT_EQ(cell<TenderTableViewCell>(2)->nopostLabel->text(), "7");
}

TEST_F(BorrowerBidListsTest, AmountRowsShowPeriodStatusAndTheirValue) {
    // Fixes the time zone so the expected dates do not depend on the machine running the test.
    kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    struct Case {
        const char* what;
        // Only what differs from bid(); members not named here keep the values of that row, such
        // as status 4 and an apr of 12.
        Json members;
        std::string period;
        std::string status;  // the icon's name; empty for none
        std::string time;    // the repayment list's value
        std::string apr;     // the successful list's value
        std::string money;
    };
    // Unit -1 counts years, so a period of 2 becomes 24; units 0 and 1 keep the number, and any
    // other unit shows nothing. Statuses 6 and -6 lie outside the known ones and get no icon. An
    // apr of 10.5 is cut to 10%, amounts get two decimals, and a time that is null, an empty
    // object or a text shows as empty.
    const std::vector<Case> cases{
        {"years in months",
         {{"period", "2"}, {"period_unit", "-1"}},
         "24 期",
         "borrow_state_repaying",
         "2024-07-02",
         "12%",
         "5000.00"},
        {"months",
         {{"period_unit", 0}, {"status", 5}, {"apr", 10.5}},
         "2 期",
         "borrow_state_repayed",
         "2024-07-02",
         "10%",
         "5000.00"},
        {"days",
         {{"period_unit", "1"}, {"status", "-5"}, {"amount", 120000.5}},
         "2 期",
         "borrow_state_revocation",
         "2024-07-02",
         "12%",
         "120000.50"},
        {"another unit", {{"period_unit", "3"}, {"status", "6"}}, "", "", "2024-07-02", "12%", "5000.00"},
        {"status below the table",
         {{"status", "-6"}, {"repayment_time", nullptr}, {"last_repay_time", nullptr}},
         "2 期",
         "",
         "",
         "12%",
         "5000.00"},
        {"a time without its member",
         {{"status", "0"}, {"repayment_time", Json::object()}},
         "2 期",
         "borrow_state_auditing",
         "",
         "12%",
         "5000.00"},
        {"a date as text",
         {{"status", "-1"}, {"repayment_time", "2024-07-02"}},
         "2 期",
         "borrow_state_auditfail",
         "",
         "12%",
         "5000.00"},
    };
    Json page = Json::array();
    for (const Case& c : cases) {
        Json row = bid(static_cast<int>(page.size()));
        // Overwrites or adds the case's members on top of the plain row. The rows keep the order
        // of the cases, so a case's index is also its section.
        for (const auto& [key, value] : c.members.items()) row[key] = value;
        page.push_back(row);
    }
    // Here the member is absent altogether, where the cases above have it null or of a wrong type.
    // It is the last row, at section cases.size().
    Json noTime = bid(99);
    noTime.erase("repayment_time");
    page.push_back(noTime);

    openWith(Stage::Payment, page);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        auto row = cell<PaymentTableViewCell>(static_cast<int>(index));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->moneyLabel->text(), c.money);
        EXPECT_EQ(row->periodLabel->text(), c.period);
        // A row without an icon has a null image, read as an empty name so that it can be compared
        // with the case.
        EXPECT_EQ(row->statusView->image ? row->statusView->image->name() : "", c.status);
        EXPECT_EQ(row->timeLabel->text(), c.time);
    }
    EXPECT_EQ(cell<PaymentTableViewCell>(static_cast<int>(cases.size()))->timeLabel->text(), "");

    // The same page goes to the successful list, which shows the rate where the repayment list
    // shows the date.
    openWith(Stage::Successfully, page);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        auto row = cell<SuccessfullyTableViewCell>(static_cast<int>(index));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->moneyLabel->text(), c.money);
        EXPECT_EQ(row->periodLabel->text(), c.period);
        EXPECT_EQ(row->statusView->image ? row->statusView->image->name() : "", c.status);
        EXPECT_EQ(row->aprLabel->text(), c.apr);
    }
}

TEST_F(BorrowerBidListsTest, AReusedRowShowsNothingOfTheBidBefore) {
    // The first 15 rows have a period and an icon and the last 15 have neither. Thirty rows are
    // more than fit on the screen, so cells from the top can be reused at the bottom.
    Json page = Json::array();
    for (int index = 0; index < 30; ++index) {
        Json row = bid(index);
        if (index >= 15) {
            row["period_unit"] = "3";
            row["status"] = "9";
        }
        page.push_back(row);
    }
    openWith(Stage::Payment, page);
    // Makes sure an early row really has an icon; otherwise the empty icon further down would
    // prove nothing about reuse.
    ASSERT_NE(cell<PaymentTableViewCell>(0)->statusView->image, nullptr);
    auto later = cell<PaymentTableViewCell>(29);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->titleLabel->text(), "借款29");
    EXPECT_EQ(later->periodLabel->text(), "");
    EXPECT_EQ(later->statusView->image, nullptr);
}

TEST_F(BorrowerBidListsTest, BadRepliesNeverCrashAndReadAsEmpty) {
    // Nearly every member has a type its reader does not expect, or a text that is no number. The
    // row must still be listed, with empty or zero values.
    const Json wrongRow = {{"title", nullptr},
                           {"id", Json::object()},
                           {"product_item_count", "很多"},
                           {"user_item_count_false", nullptr},
                           {"loan_schedule", Json::array()},
                           {"small_image_filename", 12},
                           {"amount", "x"},
                           {"period", nullptr},
                           {"period_unit", Json::array()},
                           {"repayment_time", 5},
                           {"apr", nullptr},
                           {"status", "x"}};
    struct Case {
        const char* what;
        Json body;
        int sections;
    };
    // A page that is not an array gives no rows, and entries that are not objects are skipped. The
    // order matters: the row of wrong types comes last, so it is the one left in the table for the
    // checks after the loop.
    const std::vector<Case> cases{
        {"page null", {{"error", "-1"}, {"page", nullptr}, {"totalNum", nullptr}}, 0},
        {"page missing", {{"error", -1}}, 0},
        {"page an object", {{"error", "-1"}, {"page", bid(0)}}, 0},
        {"page of scalars", {{"error", "-1"}, {"page", Json::array({1, "x", nullptr})}}, 0},
        {"a row of wrong types", {{"error", "-1"}, {"totalNum", "x"}, {"page", Json::array({wrongRow})}}, 1},
    };
    for (Stage stage : kStages) {
        SCOPED_TRACE(static_cast<int>(stage));
        open(stage);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The first load was never answered, and the pull asks again, so each reply goes to
            // the request of this pull.
            ASSERT_TRUE(driver.pullToRefresh(list.table()));
            answer(c.body);
            EXPECT_EQ(sections(), c.sections);
        }
        EXPECT_EQ(titleOf(0), "");
        const auto detail = tap(0);
        ASSERT_NE(detail, nullptr);
        // An id that cannot be read becomes 0, and the tap still opens the detail.
        EXPECT_EQ(detail->borrowID, "0");
        navigation->popViewController(false);
        drain();
    }
}

}  // namespace
}  // namespace borrower_bid_lists_test
}  // namespace mw

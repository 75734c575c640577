// The credit-point categories and the five credit-point lists.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/audit_data_points_cell.h"
#include "borrow/bill_overdue_integral.h"
#include "borrow/bill_overdue_integral_detail_view_controller.h"
#include "borrow/credit_rules_view_controller.h"
#include "borrow/integral_detail.h"
#include "borrow/integral_detail_audit_information_view_controller.h"
#include "borrow/integral_detail_view_controller.h"
#include "borrow/integral_subsidiary_cell.h"
#include "borrow/normal_integral_detail.h"
#include "borrow/normal_integral_reimbursement_detail_view_controller.h"
#include "borrow/successful_borrowing_integral.h"
#include "borrow/successful_borrowing_integral_detail_view_controller.h"
#include "borrow/successful_tender_integral.h"
#include "borrow/successful_tender_integral_subsidiary_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/string_size.h"
#include "user/user_info.h"

namespace mw {
namespace credit_point_lists_test {
namespace {

using Params = std::map<std::string, std::string>;
using kit::Json;

// 22:13 UTC on 25 April 2015: the 26th at GMT+0800, the 25th at GMT.
constexpr std::int64_t kLateApril = 1429999980000;
// 10:00 on 2 July 2024 at GMT+0800.
constexpr std::int64_t kJuly2 = 1719885600000;

// Wraps rows in the shape that the five lists read: the rows under list.page and the count under
// list.totalCount. Both are Json, so a test can pass odd values. The total defaults to 0 for tests
// that do not look at it.
std::string pageReply(const Json& rows, const Json& total = 0) {
    return Json{{"error", "-1"}, {"msg", ""}, {"list", {{"totalCount", total}, {"page", rows}}}}.dump();
}

// ---- The records

TEST(CreditPointRecordTest, DatesScoresAndBadMembers) {
    // Fixes the zone for this test, as the expected days depend on it. 1429999980000 is 22:13 UTC
    // on the 25th, which is 06:13 on the 26th here. Time 0 is 08:00 on 1 January 1970, so it keeps
    // that day.
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    struct Case {
        const char* row;
        std::int64_t score;
        const char* time;
    };
    // Scores: leading digits with a sign, fraction dropped, 0 without any.
    // Dates: null or a text shows none; missing, or without "time", time 0.
    const std::vector<Case> cases = {
        {R"({"score": 5, "audit_time": {"time": 1429999980000}})", 5, "2015-04-26"},
        {R"({"score": "12", "audit_time": {"time": "1429999980000"}})", 12, "2015-04-26"},
        {R"({"score": "+7", "audit_time": null})", 7, ""},
        {R"({"score": "-3.9", "audit_time": "2015-04-26"})", -3, ""},
        {R"({"score": 3.9, "audit_time": {}})", 3, "1970-01-01"},
        {R"({"score": "abc", "audit_time": {"time": null}})", 0, "1970-01-01"},
        {R"({"score": null})", 0, "1970-01-01"},
        {R"({"score": [1], "audit_time": [1]})", 0, ""},
    };
    // The same row goes through three record types, which share the reading of "score" and
    // "audit_time". For example "-3.9" gives -3, cut towards zero and not rounded down to -4, in
    // both the audit and the normal record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const Json json = kit::parseJson(c.row);
        const kit::Value row(json);
        const IntegralDetail audit = IntegralDetail::fromRow(row);
        EXPECT_EQ(audit.score, c.score);
        EXPECT_EQ(audit.auditTime, c.time);
        EXPECT_EQ(NormalIntegralDetail::fromRow(row).score, c.score);
        EXPECT_EQ(BillOverdueIntegral::fromRow(row).auditTime, c.time);
    }
    // The borrowing score is kept as sent; a number as its decimal text.
    const std::vector<std::pair<const char*, const char*>> borrowing = {
        {R"({"score": "+5"})", "+5"}, {R"({"score": 5})", "5"}, {R"({"score": null})", ""}, {R"({})", ""}};
    // The borrowing record holds its score as text, so "+5" keeps its sign, where the numeric
    // records turn "+7" into 7. Null and missing both become an empty text, not 0.
    for (const auto& [row, score] : borrowing) {
        const Json json = kit::parseJson(row);
        EXPECT_EQ(SuccessfulBorrowingIntegral::fromRow(kit::Value(json)).score, score) << row;
    }
    // The tender list's date member is its own.
    const Json tender = kit::parseJson(
        R"({"title": "t", "bid_no": "B1", "score": 2, "invest_time": {"time": 1429999980000},
            "audit_time": null, "name": "王**"})");
    // The row carries a null audit_time beside a valid invest_time. Reading the wrong member would
    // give an empty date, so the expected day proves which one is used.
    const SuccessfulTenderIntegral entry = SuccessfulTenderIntegral::fromRow(kit::Value(tender));
    EXPECT_EQ(entry.investTime, "2015-04-26");
    EXPECT_EQ(entry.name, "王**");
}

// Reads the same row in several zones. The day is worked out when the record is made, so a record
// keeps its text even if the zone changes later.
TEST(CreditPointRecordTest, TheDateFollowsTheDevicesZone) {
    const Json json =
        kit::parseJson(R"({"audit_time": {"time": 1429999980000}, "audit_item_name": "身份证"})");
    // One instant on two days: 06:13 on the 26th at GMT+8, and 22:13 on the 25th at offset 0.
    const std::vector<std::pair<kit::TimeZone, const char*>> zones = {
        {kit::TimeZone::gmt8(), "2015-04-26"}, {kit::TimeZone::fixed(0), "2015-04-25"}};
    for (const auto& [zone, day] : zones) {
        // Lives for one pass of the loop, so each zone is in force only while its own record is
        // read.
        const kit::ScopedDeviceTimeZone scoped(zone);
        EXPECT_EQ(IntegralDetail::fromRow(kit::Value(json)).auditTime, day);
    }
    // The offset is in seconds, five hours west. An empty row reads as time 0, which is 19:00 on
    // 31 December 1969 there, so the missing date also follows the zone.
    const kit::ScopedDeviceTimeZone west(kit::TimeZone::fixed(-5 * 3600));
    EXPECT_EQ(IntegralDetail::fromRow(kit::Value(kit::parseJson("{}"))).auditTime, "1969-12-31");
}

// ---- The screens

class CreditPointTest : public kit::testing::TestCase {
  protected:
    // Resets the shared state first, then sets up what a request needs: a server address, a
    // network and a user with an id. The plain root below the screens gives the back button
    // somewhere to return to.
    CreditPointTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        root = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // The network flag is shared by the process and one test switches it off. Restoring it here
    // keeps a test that stopped halfway from affecting the next.
    ~CreditPointTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // Pushes without animation and drains, so a list's first request has gone out by the time this
    // returns and the test can answer it straight away.
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        drain();
    }
    // Answers the newest request and drains, so the rows, banner and indicators can be checked on
    // the next line.
    void answerLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // Leaves out "_t" and "_s" so that tests can compare the whole map with a fixed one. That
    // comparison also catches a parameter too many, which looking up single keys would miss. If a
    // key is repeated, its last value stays.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Indexing the returned map gives an empty text when the parameter is missing, so the
    // comparison fails plainly instead of throwing.
    std::string sentPage(std::size_t index) const { return sent(index)["currPage"]; }
    // A list without a pull-down header counts as not refreshing, so a false result alone does not
    // show that a header exists.
    bool headerRefreshing(const IntegralListViewController& list) const {
        const auto header = kit::RefreshHeader::of(*list.tableView);
        return header && header->isRefreshing();
    }
    bool footerRefreshing(const IntegralListViewController& list) const {
        const auto footer = kit::LoadMoreFooter::of(*list.tableView);
        return footer && footer->isRefreshing();
    }
    // What each drawn row shows: "title|number|note|score|time" (the audit
    // list: "name|score|view|time"); the note is "-" when taken off the row.
    std::vector<std::string> shown(IntegralListViewController& list) {
        // The lists put each entry in a section of its own, so reading row 0 of every section
        // gives all entries in order. Layout comes first, so that the table has cells to hand out.
        std::vector<std::string> rows;
        list.tableView->layoutIfNeeded();
        for (int section = 0; section < list.tableView->numberOfSections(); ++section) {
            const auto cell = list.tableView->cellForRowAtIndexPath({section, 0});
            if (!cell) {
                // A placeholder keeps the result as long as the number of sections, so a missing
                // cell shows up in the comparison at its own position.
                rows.push_back("(no row)");
                continue;
            }
            // The cell is laid out before its labels are read, because a subsidiary row puts its
            // entry into the labels during layout.
            cell->layoutIfNeeded();
            if (const auto audit = std::dynamic_pointer_cast<AuditDataPointsCell>(cell)) {
                rows.push_back(audit->DocumentNameLabel->text() + "|" + audit->scoreLabel->text() + "|" +
                               audit->resultLabel->text() + "|" + audit->timeLabel->text());
            } else if (const auto row = std::dynamic_pointer_cast<IntegralSubsidiaryCell>(cell)) {
                // Looks at the superview rather than the text, since a label taken off the row may
                // still hold one. This is how the borrowing list's missing note is told from an
                // empty note.
                const std::string note = row->otherLabel->superview() ? row->otherLabel->text() : "-";
                rows.push_back(row->titleLabel->text() + "|" + row->idLabel->text() + "|" + note + "|" +
                               row->scoreLabel->text() + "|" + row->timeLabel->text());
            } else {
                rows.push_back("(other row)");
            }
        }
        return rows;
    }

    // The order of these members matters. Zone and transport are built before the screens and
    // destroyed after them, as C++ destroys members in reverse order, so a screen released with
    // the fixture still finds both in place.
    kit::ScopedDeviceTimeZone zone{kit::TimeZone::gmt8()};
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> navigation;
};

// ---- The categories page

TEST_F(CreditPointTest, TheCategoriesShowFiveRowsInSectionsOfTheirOwn) {
    // The second pass runs without a user: the page must show the same five rows, raise no need
    // for an id and send nothing.
    for (const bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn);
        if (!loggedIn) app->userInfo = nullptr;
        auto page = kit::make<IntegralDetailViewController>();
        push(page);
        EXPECT_EQ(page->title(), "积分明细");
        // Checks that a colour is set before the next line dereferences it.
        ASSERT_TRUE(navigation->navigationBar()->barTintColor.has_value());
        EXPECT_EQ(*navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
        ASSERT_NE(page->navigationItem()->rightBarButtonItem(), nullptr);
        EXPECT_EQ(page->navigationItem()->rightBarButtonItem()->title, "查看规则");
        ASSERT_EQ(page->tableView->numberOfSections(), 5);
        const std::vector<std::string> titles = {"审核资料积分", "正常还款积分", "成功借款积分",
                                                 "成功投标积分", "账单逾期积分"};
        page->tableView->layoutIfNeeded();
        for (int section = 0; section < 5; ++section) {
            EXPECT_EQ(page->tableView->numberOfRowsInSection(section), 1);
            const auto cell = page->tableView->cellForRowAtIndexPath({section, 0});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textLabel()->text(), titles[static_cast<std::size_t>(section)]);
            EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
            EXPECT_EQ(page->tableView->rectForRowAtIndexPath({section, 0}).height(), 60);
        }
        // The page asks nothing of its own.
        EXPECT_EQ(transport->count(), 0u);
        // Takes this pass's page off the stack before the next pass pushes its own.
        navigation->popToRootViewController(false);
        drain();
    }
}

// Visits every list twice. The second visit must make a new screen and start from page 1, although
// the first had already gone on to page 2.
TEST_F(CreditPointTest, EachRowPushesAFreshListFromPageOne) {
    auto page = kit::make<IntegralDetailViewController>();
    push(page);
    // The position in this table is the section that is tapped. Each entry pairs a test for the
    // screen's type with the operation code its request must carry, so a row leading to the wrong
    // list fails on both.
    const std::vector<std::pair<std::function<bool(const kit::ViewController*)>, std::string>> lists = {
        {[](auto* c) { return dynamic_cast<const IntegralDetailAuditInformationViewController*>(c); }, "115"},
        {[](auto* c) { return dynamic_cast<const NormalIntegralReimbursementDetailViewController*>(c); },
         "116"},
        {[](auto* c) { return dynamic_cast<const SuccessfulBorrowingIntegralDetailViewController*>(c); },
         "117"},
        {[](auto* c) { return dynamic_cast<const SuccessfulTenderIntegralSubsidiaryViewController*>(c); },
         "118"},
        {[](auto* c) { return dynamic_cast<const BillOverdueIntegralDetailViewController*>(c); }, "119"},
    };
    for (int section = 0; section < 5; ++section) {
        const auto& [isList, operation] = lists[static_cast<std::size_t>(section)];
        // Holds the screen from the previous visit. Keeping it alive means the new screen cannot
        // get the same address, so the comparison below tells them apart. It is null on the first
        // visit, where that comparison passes by itself.
        std::shared_ptr<kit::ViewController> first;
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(operation + " visit " + std::to_string(visit));
            // Requests pile up over the whole test, so the new one is found by the count before
            // the tap: with 4 requests sent so far, it has index 4.
            const std::size_t before = transport->count();
            ASSERT_TRUE(driver.tapRow(page->tableView, 0, section));
            advance(1);
            const auto top = navigation->topViewController();
            ASSERT_TRUE(isList(top.get()));
            EXPECT_NE(top, first);
            first = top;
            ASSERT_EQ(transport->count(), before + 1);
            EXPECT_EQ(sent(before),
                      (Params{{"OPT", operation}, {"body", ""}, {"currPage", "1"}, {"id", "10086"}}));
            // The row does not stay selected.
            EXPECT_FALSE(page->tableView->indexPathForSelectedRow().has_value());
            // Page 2, then back and in again: page 1 once more.
            answerLast(pageReply(Json::array({{{"title", "t"}}})));
            ASSERT_TRUE(
                driver.loadMore(std::dynamic_pointer_cast<IntegralListViewController>(top)->tableView));
            // This page 2 request is left unanswered when the list is popped, so the next visit
            // also shows that nothing of it carries over.
            EXPECT_EQ(sentPage(transport->count() - 1), "2");
            navigation->popViewController(false);
            advance(2);
        }
    }
}

// Goes back twice, from the rules to the categories and from there to the root, so both back
// buttons are covered.
TEST_F(CreditPointTest, TheRulesButtonPushesTheCreditRules) {
    auto page = kit::make<IntegralDetailViewController>();
    push(page);
    ASSERT_TRUE(driver.tapButton("查看规则"));
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<CreditRulesViewController>(navigation->topViewController()));
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), page);
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
}

// ---- The five lists, as one table

struct ListCase {
    // Used in the failure traces, and by the bad reply test to pick the borrowing and overdue
    // lists, so a renamed case needs a change there too.
    std::string name;
    // A factory instead of a finished screen, so every use of a case begins with a new list that
    // has sent nothing.
    std::function<std::shared_ptr<IntegralListViewController>()> make;
    const char* title;
    const char* operation;
    // Names the member that tests set to null or to a text when they need a row without a date.
    const char* dateKey;
    // A row with the score 5 and the side note "第3期" (or the name), as shown.
    Json row;
    // The line that shown() must give for the row above, in its "|" format and with the date last,
    // since a test cuts the date off the end.
    std::string shown;
    // When true, a pull-down that gets no answer ends by itself after a short time. When false, it
    // goes on until a reply comes.
    bool reloadsOnTimer;
    // When false, the reply draws the rows but the pull-down indicator stays until the clock ends
    // it. Such a list therefore needs reloadsOnTimer too, or the indicator would never stop.
    bool endsRefreshOnReply;
    // Whether the back button pops this list with animation.
    bool backAnimated;
};

// The order is relied on: other tests take index 0 for the audit list and index 4 for the overdue
// list. Every score is 5, shown as "+5" except in the overdue list, which shows "-5". The
// borrowing row sends a period as well, yet its note is expected to be off the row.
std::vector<ListCase> listCases() {
    return {
        {"audit",
         [] { return kit::make<IntegralDetailAuditInformationViewController>(); },
         "审核资料积分明细",
         "115",
         "audit_time",
         {{"audit_item_name", "身份证"},
          {"score", 5},
          {"suggestion", "清晰"},
          {"audit_time", {{"time", kLateApril}}}},
         "身份证|+5|审核观点:清晰|2015-04-26",
         true,
         true,
         false},
        {"normal",
         [] { return kit::make<NormalIntegralReimbursementDetailViewController>(); },
         "正常还款积分明细",
         "116",
         "audit_time",
         {{"title", "购车"},
          {"bid_no", "JK1"},
          {"period", "第3期"},
          {"score", 5},
          {"audit_time", {{"time", kLateApril}}}},
         "购车|编号：JK1|第3期|+5|2015-04-26",
         false,
         true,
         false},
        {"borrowing",
         [] { return kit::make<SuccessfulBorrowingIntegralDetailViewController>(); },
         "成功借款积分明细",
         "117",
         "audit_time",
         {{"title", "购车"},
          {"bid_no", "JK1"},
          {"period", "第3期"},
          {"score", 5},
          {"audit_time", {{"time", kLateApril}}}},
         "购车|编号：JK1|-|+5|2015-04-26",
         false,
         true,
         true},
        {"tender",
         [] { return kit::make<SuccessfulTenderIntegralSubsidiaryViewController>(); },
         "成功投标积分明细",
         "118",
         "invest_time",
         {{"title", "购车"},
          {"bid_no", "JK1"},
          {"name", "王**"},
          {"score", 5},
          {"invest_time", {{"time", kLateApril}}}},
         "购车|编号：JK1|王**|+5|2015-04-26",
         false,
         true,
         true},
        {"overdue",
         [] { return kit::make<BillOverdueIntegralDetailViewController>(); },
         "账单逾期积分明细",
         "119",
         "audit_time",
         {{"title", "购车"},
          {"bid_no", "JK1"},
          {"period", "第3期"},
          {"score", 5},
          {"audit_time", {{"time", kLateApril}}}},
         "购车|编号：JK1|第3期|-5|2015-04-26",
         true,
         false,
         true},
    };
}

// Runs one script over the five lists, with the flags of each case deciding what differs. The
// steps build on each other: each reply belongs to the pull-down just before it, so a step added
// in between must answer its own request.
TEST_F(CreditPointTest, EachListAsItsMembersSay) {
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.name);
        const std::size_t before = transport->count();
        auto list = c.make();
        push(list);
        EXPECT_EQ(list->title(), c.title);
        EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
        // The first page at once, without the pull-down showing.
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(sent(before),
                  (Params{{"OPT", c.operation}, {"body", ""}, {"currPage", "1"}, {"id", "10086"}}));
        EXPECT_FALSE(headerRefreshing(*list));

        // The date member is the list's own; a null one shows no date.
        Json undated = c.row;
        undated[c.dateKey] = nullptr;
        // Sends the same row with and without its date, so the two drawn lines may differ in the
        // date alone.
        answerLast(pageReply(Json::array({c.row, undated}), 2));
        const auto rows = shown(*list);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], c.shown);
        // Cuts the ten characters of the date but leaves the "|" before it. The sizes count bytes,
        // which is right here because the date is plain ASCII, whatever Chinese text stands before
        // it.
        EXPECT_EQ(rows[1], c.shown.substr(0, c.shown.size() - std::string("2015-04-26").size()));
        EXPECT_EQ(list->total, 2);
        EXPECT_EQ(list->tableView->rectForRowAtIndexPath({1, 0}).height(), 65);
        EXPECT_EQ(list->tableView->rectForHeaderInSection(1).height(), 2);
        // Rows only show.
        const auto cell = list->tableView->cellForRowAtIndexPath({0, 0});
        EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
        // The tap itself succeeds; the check after it shows that it leads nowhere.
        EXPECT_TRUE(driver.tapRow(list->tableView, 0, 0));
        EXPECT_EQ(navigation->topViewController(), list);

        // Reload timing: a pull-down ends with its reply, or on the clock.
        ASSERT_TRUE(driver.pullToRefresh(list->tableView));
        EXPECT_EQ(sentPage(transport->count() - 1), "1");
        answerLast(pageReply(Json::array({c.row}), 1));
        // After the reply the indicator is still turning for the overdue list alone, the one case
        // where endsRefreshOnReply is false.
        EXPECT_EQ(headerRefreshing(*list), !c.endsRefreshOnReply);
        // Drawn at once, whatever the clock does.
        EXPECT_EQ(list->tableView->numberOfSections(), 1);
        advance(1.5);
        EXPECT_FALSE(headerRefreshing(*list));
        // An unanswered pull ends on the clock only for the lists that reload on it.
        ASSERT_TRUE(driver.pullToRefresh(list->tableView));
        advance(1.5);
        // With no reply, the audit and overdue lists have stopped after 1.5 seconds while the
        // other three are still refreshing.
        EXPECT_EQ(headerRefreshing(*list), !c.reloadsOnTimer);
        // Answers the pull that was left open, so the lists that wait for a reply can finish
        // before the back button is tested.
        transport->respondLast(200, "text/plain", pageReply(Json::array()));
        advance(2);

        ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
        // Read straight after the tap, while the pop is still the navigation's last operation.
        EXPECT_EQ(navigation->lastOperationAnimated(), c.backAnimated);
        advance(1);
        EXPECT_EQ(navigation->topViewController(), root);
    }
}

// Opening sends page 1, each pull-up the next, a pull-down 1 again, whose
// reply replaces every row; an empty page adds nothing, and the page after
// it is asked for next.
TEST_F(CreditPointTest, PagesGrowWithEachPullUpAndThePullDownStartsAgain) {
    auto list = kit::make<NormalIntegralReimbursementDetailViewController>();
    push(list);
    // Entries differ in their title alone, so a title is enough to tell which page a row came
    // from.
    const auto entry = [](const std::string& title) {
        return Json{{"title", title},
                    {"bid_no", "B"},
                    {"period", "1"},
                    {"score", 1},
                    {"audit_time", {{"time", kJuly2}}}};
    };
    answerLast(pageReply(Json::array({entry("a"), entry("b")}), 3));
    ASSERT_TRUE(driver.loadMore(list->tableView));
    // Indexes can be fixed numbers here, because one list sends everything in this test: 0 is the
    // opening request, 1 the first pull-up, and so on.
    EXPECT_EQ(sentPage(1), "2");
    EXPECT_TRUE(footerRefreshing(*list));
    answerLast(pageReply(Json::array({entry("c")}), 3));
    EXPECT_FALSE(footerRefreshing(*list));
    // Counts pages received, not pages asked for. Two have arrived, so the next pull-up asks for
    // page 3.
    EXPECT_EQ(list->cursor.pagesRead(), 2);
    ASSERT_TRUE(driver.loadMore(list->tableView));
    EXPECT_EQ(sentPage(2), "3");
    answerLast(pageReply(Json::array(), 3));
    EXPECT_EQ(list->dataArrays.size(), 3u);
    ASSERT_TRUE(driver.loadMore(list->tableView));
    // The empty page 3 counted as received, so page 4 follows. Having all 3 entries of the
    // announced total does not stop the list from asking either.
    EXPECT_EQ(sentPage(3), "4");
    answerLast(pageReply(Json::array(), 3));

    ASSERT_TRUE(driver.pullToRefresh(list->tableView));
    EXPECT_EQ(sentPage(4), "1");
    answerLast(pageReply(Json::array({entry("z")}), 1));
    // The reply to page 1 replaces a, b and c instead of adding to them, leaving z alone.
    ASSERT_EQ(list->dataArrays.size(), 1u);
    EXPECT_EQ(list->dataArrays[0].title, "z");
    ASSERT_TRUE(driver.loadMore(list->tableView));
    // The counter started again with the pull-down: one page received, so page 2 is next and not
    // page 5.
    EXPECT_EQ(sentPage(5), "2");
}

// A page that fails in any way leaves the rows and the counter at the last
// page received, so the next pull-up asks for that page again. The audit
// list reads a refusal like the others: its "msg" shows and the rows stay.
TEST_F(CreditPointTest, AFailedPageKeepsTheRowsAndIsAskedForAgain) {
    struct Failure {
        const char* name;
        // A closure over the fixture, so a failure can use answerLast() or the transport and runs
        // only when a case calls it.
        std::function<void()> fail;
        // Null means that no banner may show, as for a request that timed out.
        const char* banner;
    };
    const std::vector<Failure> failures = {
        {"refusal", [this] { answerLast(R"({"error": "-3", "msg": "查询失败"})"); }, "查询失败"},
        {"transport",
         [this] {
             // failLast() is followed by a drain, as in answerLast(), so that the failure has
             // reached the list before the checks.
             transport->failLast(kit::Error::timedOut());
             drain();
         },
         nullptr},
    };
    // Runs each of the five lists with both failures. Each run fails page 2, repeats it
    // successfully, then fails a pull-down, so the numbers of rows go 2, 2, 3, 3.
    for (const ListCase& c : listCases()) {
        for (const Failure& f : failures) {
            SCOPED_TRACE(c.name + " " + f.name);
            auto list = c.make();
            push(list);
            answerLast(pageReply(Json::array({c.row, c.row}), 4));
            ASSERT_TRUE(driver.loadMore(list->tableView));
            EXPECT_EQ(sentPage(transport->count() - 1), "2");
            f.fail();
            if (f.banner) {
                EXPECT_TRUE(driver.banner().visible);
                EXPECT_EQ(driver.banner().text, f.banner);
            } else {
                EXPECT_FALSE(driver.banner().visible);
            }
            advance(3);
            EXPECT_EQ(list->tableView->numberOfSections(), 2);
            // Still 1 after the failure: the counter moves when a page arrives, not when it is
            // asked for. Moving it earlier would make the next pull-up ask for page 3 and lose
            // page 2's rows.
            EXPECT_EQ(list->cursor.pagesRead(), 1);
            ASSERT_TRUE(driver.loadMore(list->tableView));
            EXPECT_EQ(sentPage(transport->count() - 1), "2");
            transport->respondLast(200, "text/plain", pageReply(Json::array({c.row})));
            advance(2);
            EXPECT_EQ(list->tableView->numberOfSections(), 3);
            // A refused page 1 keeps the rows too.
            ASSERT_TRUE(driver.pullToRefresh(list->tableView));
            // Fails page 1 this time. The three rows must stay, so a list may clear them only once
            // the new page has come, not when the pull-down begins.
            f.fail();
            advance(2);
            EXPECT_EQ(list->tableView->numberOfSections(), 3);
            navigation->popToRootViewController(false);
            // The refusal has just shown its banner a second time. It has to be gone before the
            // transport case, which expects none.
            advance(3);
        }
    }
}

// Three ways for a request to come to nothing, tried on one list that already has a row. Its
// indicators must stop, and the row must stay while the list shows.
TEST_F(CreditPointTest, NoNetworkNoUserAndACancelledRequest) {
    auto list = kit::make<BillOverdueIntegralDetailViewController>();
    push(list);
    // Index 4 is the overdue case, which matches the list made above.
    answerLast(pageReply(Json::array({listCases()[4].row}), 1));

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.loadMore(list->tableView));
    // The pull-up did start, but with no network it ends at once. Otherwise the footer would go on
    // turning with no request that could end it.
    EXPECT_FALSE(footerRefreshing(*list));
    EXPECT_EQ(driver.banner().text, "无可用网络");
    kit::Reachability::setNetworkAvailable(true);
    advance(3);

    // Compared after the pull-down to show that the missing user stops the request before it is
    // sent.
    const std::size_t sentBefore = transport->count();
    app->userInfo = nullptr;
    ASSERT_TRUE(driver.pullToRefresh(list->tableView));
    EXPECT_FALSE(headerRefreshing(*list));
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    EXPECT_EQ(transport->count(), sentBefore);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_EQ(list->tableView->numberOfSections(), 1);

    // Leaving cancels the request: nothing shows.
    app->userInfo = kit::make<UserInfo>();
    // The list gets a user with an id again, as without one the next pull-down would prompt
    // instead of sending the request that is to be cancelled.
    app->userInfo->userId = "10086";
    ASSERT_TRUE(driver.pullToRefresh(list->tableView));
    navigation->popViewController(false);
    advance(3);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(driver.topAlert(), nullptr);
}

// Opening asks for page 1 at once, so the prompt appears without a pull-down and the transport
// stays empty.
TEST_F(CreditPointTest, AListOpenedWithoutAUserPromptsAndSendsNothing) {
    app->userInfo = nullptr;
    auto list = kit::make<IntegralDetailAuditInformationViewController>();
    push(list);
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
}

// The audit and overdue lists are redrawn on the clock and with every reply:
// a reply after the redraw is drawn at once and never counted past.
TEST_F(CreditPointTest, AReplyAfterTheTimedRedrawIsDrawnAtOnce) {
    // Picks the audit and overdue cases, the two with reloadsOnTimer set.
    for (const int index : {0, 4}) {
        const ListCase c = listCases()[static_cast<std::size_t>(index)];
        SCOPED_TRACE(c.name);
        auto list = c.make();
        push(list);
        // Lets the timed redraw happen while the first request is still open, so it draws an empty
        // table. The reply then has to draw its own rows, as no later redraw is due for it.
        advance(1.5);
        EXPECT_EQ(list->tableView->numberOfSections(), 0);
        answerLast(pageReply(Json::array({c.row, c.row, c.row}), 3));
        EXPECT_EQ(shown(*list).size(), 3u);
        ASSERT_TRUE(driver.pullToRefresh(list->tableView));
        answerLast(pageReply(Json::array({c.row}), 1));
        // Checked before the clock moves on, so the row must come from the reply itself and not
        // from the timed redraw.
        EXPECT_EQ(shown(*list), (std::vector<std::string>{c.shown}));
        advance(2);
        // The timed redraw has now run as well and must leave the same single row, without
        // bringing back the three replaced ones.
        EXPECT_EQ(list->tableView->numberOfSections(), 1);
        navigation->popToRootViewController(false);
        advance(1);
    }
}

// Null "list", "page", "totalCount", a null score, a text for a date, rows
// that are not objects: shown as empty, never a crash.
TEST_F(CreditPointTest, BadRepliesShowTheEmptyCase) {
    // Each reply is accepted by its code but has something wrong below it: a null, a wrong kind or
    // a missing member. The last one has an array of entries that are no objects, and all of them
    // are skipped.
    const std::vector<std::string> replies = {
        R"({"error": "-1", "list": null})",
        R"({"error": "-1", "list": {"totalCount": null, "page": null}})",
        R"({"error": "-1", "list": {"totalCount": "x", "page": {"a": 1}}})",
        R"({"error": "-1"})",
        R"({"error": "-1", "list": {"page": [1, "two", null, []]}})",
    };
    for (const ListCase& c : listCases()) {
        SCOPED_TRACE(c.name);
        auto list = c.make();
        push(list);
        for (const std::string& reply : replies) {
            answerLast(reply);
            EXPECT_EQ(list->tableView->numberOfSections(), 0) << reply;
            EXPECT_EQ(list->total, 0) << reply;
            advance(1.5);
            // Sends the request that the next reply answers. The pull after the last bad reply
            // stays open for the row with bad members below.
            ASSERT_TRUE(driver.pullToRefresh(list->tableView));
        }
        Json bad = c.row;
        bad["score"] = nullptr;
        bad[c.dateKey] = "2015-04-26";
        answerLast(pageReply(Json::array({bad})));
        const auto rows = shown(*list);
        ASSERT_EQ(rows.size(), 1u);
        // No date, and a score of 0 (the borrowing list shows its empty text).
        EXPECT_EQ(rows[0].back(), '|');
        const bool borrowing = c.name == "borrowing";
        const bool overdue = c.name == "overdue";
        // A null score looks different by list. The borrowing list has it as an empty text,
        // leaving a bare "+". The overdue list puts its minus before 0, and the others show "+0".
        EXPECT_NE(rows[0].find(borrowing ? "|+|" : overdue ? "|-0|" : "|+0|"), std::string::npos) << rows[0];
        navigation->popToRootViewController(false);
        advance(2);
    }
}

// ---- The rows

TEST_F(CreditPointTest, TheSubsidiaryRowDrawsItsLastEntryAndSizesTheSideNote) {
    // Tests the cell alone, without a table, so it needs a frame of its own and explicit layout
    // calls in place of those a list would cause.
    auto cell = kit::make<IntegralSubsidiaryCell>(kit::TableViewCellStyle::Default, "cellid");
    cell->setFrame(kit::Rect(0, 0, 320, 65));
    // Without an entry the row stays as built.
    cell->typeRow = 1;
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "");

    NormalIntegralDetail normal;
    normal.title = "购车";
    normal.bidNo = "JK1";
    normal.period = "第12期";
    normal.score = 5;
    normal.auditTime = "2024-07-02";
    cell->fillCellWithObject(normal);
    // Filling hands over the entry, and layout puts it into the labels and sizes the note. The
    // labels are therefore read after this call.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->otherLabel->text(), "第12期");
    const double width = StringSize::widthWithFont("第12期", kit::Font::boldSystemFont(14), 20);
    // The note is as wide as its measured text plus 15, starting at 140. Only the width follows
    // the text; the position and the height of 20 are fixed.
    EXPECT_EQ(cell->otherLabel->frame(), kit::Rect(140, 35, width + 15, 20));
    EXPECT_EQ(cell->otherLabel->backgroundColor, kit::Color::rgb(245, 245, 245));
    ASSERT_NE(cell->backView->image, nullptr);
    EXPECT_EQ(cell->backView->image->name(), "integral_red_back");
    EXPECT_EQ(cell->backView->frame().width(), 30);

    // Reused for another entry: the new one shows.
    normal.title = "装修";
    // Shorter than "第12期" by one digit, so the note must become narrower. A width kept from the
    // first entry would fail the last check.
    normal.period = "第1期";
    normal.score = 2;
    cell->fillCellWithObject(normal);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "装修");
    EXPECT_EQ(cell->scoreLabel->text(), "+2");
    EXPECT_EQ(cell->otherLabel->frame().width(),
              StringSize::widthWithFont("第1期", kit::Font::boldSystemFont(14), 20) + 15);
}

}  // namespace
}  // namespace credit_point_lists_test
}  // namespace mw

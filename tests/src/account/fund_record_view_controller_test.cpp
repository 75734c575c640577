/*
 * Runs the fund record screen against a scripted transport that holds each request until the test
 * answers it, with a driver that pulls, taps and reads banners. The fixture provides a user, a
 * server address and a network; show() presents the screen, row() and pageReply() build the
 * answer, respondLast() delivers it, and the table is read back as titles, row counts and cell
 * texts. Answers go to the latest request, so the order of pulls and replies matters. The date
 * handlers are called directly, and the last test lays out another cell class without the screen.
 */
#include "account/fund_record_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "account/fund_record_cell.h"
#include "account/fund_record_table_view_cell.h"
#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/re_login.h"

namespace mw {
namespace fund_record_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// Instants in GMT+8.
constexpr const char* kJul02At1530 = "1719905400000";
// In UTC this is still 30 July, 17:15, so the row's text also shows that the day comes from GMT+8.
constexpr const char* kJul31At0115 = "1722359700000";
constexpr const char* kJun15At0900 = "1718413200000";
constexpr const char* kMay20At0805 = "1716163500000";
// The last minute of 1 April: a zone further east would already date it 2 April.
constexpr const char* kApr01At2359 = "1711987140000";

// Builds the JSON by pasting text. The amount goes in as written, so its digits reach the reader
// unrounded; the name is quoted but not escaped, so it must hold no quotes or backslashes.
std::string row(const std::string& amount, int type, const std::string& name, const std::string& time) {
    // The word "null" makes the whole time field null, whereas kJul02At1530 becomes {"time":
    // 1719905400000}.
    const std::string when = time == "null" ? "null" : R"({"time": )" + time + "}";
    return R"({"amount": )" + amount + R"(, "type": )" + std::to_string(type) + R"(, "name": ")" + name +
           R"(", "time": )" + when +
           R"(, "balance": 100.5, "user_balance": 80, "freeze": 0, "recieve_amount": 0})";
}

// A comma goes before each row but the first, so no rows give an empty list, which is a valid page
// without records. The error "-1" marks a reply whose page is read; the tests below use "-2" for a
// refusal. The total is free of the number of rows passed.
std::string pageReply(const std::vector<std::string>& rows, int totalCount = 40) {
    std::string joined;
    for (const auto& each : rows) joined += (joined.empty() ? "" : ",") + each;
    return R"({"error": "-1", "msg": "", "page": {"page": [)" + joined + R"(], "totalCount": )" +
           std::to_string(totalCount) + "}}";
}

class FundRecordTest : public kit::testing::TestCase {
  protected:
    // The body leaves the fixture ready for show(), which sends the first request and so needs the
    // address, the network and the user in place. A test that wants another start, such as no
    // user, changes it before calling show().
    FundRecordTest() : zone_(kit::TimeZone::gmt8()) {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        logIn();
    }
    ~FundRecordTest() override {
        // Several tests end with a request still unanswered; these are dropped before the
        // application is reset, so that no reply is due afterwards.
        transport->abandonPending();
        // Network availability is set through a static call and outlives the fixture, and one test
        // switches it off.
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The user id set here is the "id" expected in the requests below.
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }

    // Presented in a navigation container of its own, as its opener shows it;
    // the first page has been asked for.
    void show() {
        // The root is made visible first because the container is presented on it, and the back
        // test later asks the root whether anything is still presented. Without animation, drain()
        // is enough to finish opening. A second call replaces the window and screen but keeps the
        // transport, whose count goes on rising.
        root = kit::make<kit::ViewController>();
        window = kit::make<kit::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        drain();
        screen = kit::make<FundRecordViewController>();
        container = kit::make<kit::NavigationController>(screen);
        root->presentViewController(container, false);
        drain();
    }
    void showWith(const std::string& body) {
        show();
        respondLast(body);
    }

    // Needs at least one request, as the index is count() - 1. The drain lets the reply's handlers
    // run, so a test can look at the screen straight after the call.
    void respondLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }
    // Drops _t and _s, which the expected maps do not list, so that a test can compare the
    // remaining parameters as a whole and notice an extra one as well as a missing one.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }

    // Asks the screen for each heading. A missing title reads "(none)", which keeps it apart from
    // the empty title that heads the records without a time.
    Texts titles() {
        Texts out;
        for (int section = 0; section < screen->listView->numberOfSections(); ++section)
            out.push_back(screen->titleForHeaderInSection(*screen->listView, section).value_or("(none)"));
        return out;
    }
    // Walks the same sections as titles(), so the entry at one position in this list belongs to
    // the title at that position in the other.
    std::vector<int> rowCounts() {
        std::vector<int> out;
        for (int section = 0; section < screen->listView->numberOfSections(); ++section)
            out.push_back(screen->listView->numberOfRowsInSection(section));
        return out;
    }
    // Lays the table out first, then scrolls to the row if it has no cell yet, since the table
    // holds cells only for rows near the visible area. The result is null when there is still no
    // cell or when it is of another class.
    std::shared_ptr<FundRecordTableViewCell> cell(int section, int index) {
        screen->listView->layoutIfNeeded();
        if (!screen->listView->cellForRowAtIndexPath({section, index})) {
            screen->listView->scrollToRowAtIndexPath({section, index}, kit::TableViewScrollPosition::Top,
                                                     false);
        }
        return std::dynamic_pointer_cast<FundRecordTableViewCell>(
            screen->listView->cellForRowAtIndexPath({section, index}));
    }
    // Amount, description and time of a row.
    Texts texts(int section, int index) {
        // A missing cell gives an empty list, so a comparison with three texts fails instead of
        // reading through a null pointer.
        auto shown = cell(section, index);
        if (!shown) return {};
        return {shown->moneyLabel->text(), shown->wayLabel->text(), shown->timeLabel->text()};
    }
    // An empty result means that no banner is visible, whatever text an earlier one had.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // Members are destroyed in the reverse of this order, so the screen, its container and the
    // window let go of their references before the driver, the transport and the time zone end.
    kit::ScopedDeviceTimeZone zone_;
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> container;
    std::shared_ptr<FundRecordViewController> screen;
};

// ---- Opening and the rows

TEST_F(FundRecordTest, OpensAskingPageOneForTheUserWithEveryFilter) {
    show();
    EXPECT_EQ(screen->title(), "资金记录");
    const auto bar = container->navigationBar();
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, kit::Color::whiteColor());
    // Opening sends exactly one request; the header and the first load do not both ask.
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    // Filters that are not set travel as empty texts instead of being left out, and the map
    // comparison would fail on either difference.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "97"},
                                  {"body", ""},
                                  {"currPage", "1"},
                                  {"purpose", ""},
                                  {"startTime", ""},
                                  {"lastTime", ""},
                                  {"id", "10086"}}));
    // The first load runs without the pull-down's animation.
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());

    // A purpose set by a caller travels with the next request.
    screen->purposeStr = "2";
    // The first request went out with an empty purpose, so this pull shows that the value is read
    // anew when a request is built.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(lastSent().at("purpose"), "2");
}

// Months as sections in the order first met, rows in the server's order;
// the records without a time under an empty heading, in that order too.
TEST_F(FundRecordTest, MonthsAreSectionsInTheOrderFirstMet) {
    // The rows arrive as June, July, no time, June, July, April, no time. The first meetings give
    // the order June, July, empty, April, and a later row joins the section already there, which
    // makes 2, 2, 2 and 1 rows. Sorting by date in either direction would give another order.
    showWith(pageReply(
        {row("100", 1, "充值", kJun15At0900), row("20.5", 2, "投标", kJul02At1530),
         row("3", 3, "冻结", "null"), row("7", 4, "解冻", kJun15At0900), row("9", 1, "利息", kJul31At0115),
         row("1", 2, "管理费", kApr01At2359), row("4", 4, "解冻", "null")},
        7));
    EXPECT_EQ(titles(), (Texts{"2024年06月", "2024年07月", "", "2024年04月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(texts(0, 0), (Texts{"+ 100.00元", "充值", "06-15 09:00:00"}));
    EXPECT_EQ(texts(0, 1), (Texts{"7.00元", "解冻", "06-15 09:00:00"}));
    // The 24-hour clock: 15:30 shows 15:30.
    EXPECT_EQ(texts(1, 0), (Texts{"- 20.50元", "投标", "07-02 15:30:00"}));
    EXPECT_EQ(texts(1, 1), (Texts{"+ 9.00元", "利息", "07-31 01:15:00"}));
    EXPECT_EQ(texts(2, 0), (Texts{"3.00元", "冻结", ""}));
    EXPECT_EQ(texts(2, 1), (Texts{"4.00元", "解冻", ""}));
    EXPECT_EQ(texts(3, 0), (Texts{"- 1.00元", "管理费", "04-01 23:59:00"}));
    // The flat list counts the records of all sections, the two without a time included.
    EXPECT_EQ(screen->dataArrays.size(), 7u);
    EXPECT_EQ(screen->total, 7);
    // Looks for the heading among the views on display, beyond what the title method returns.
    EXPECT_NE(driver.findByText("2024年07月"), nullptr);
    EXPECT_EQ(bannerText(), "");
}

// 12.5 of each type, another type without an amount; a reused row shows the
// new record whatever its type.
TEST_F(FundRecordTest, AmountsBySignOfTheirType) {
    struct Case {
        int type;
        const char* shown;
    };
    // Only 1 and 2 carry a sign, 3 and 4 show the bare amount, and zero, negative and higher types
    // give an empty text.
    const Case cases[] = {{1, "+ 12.50元"}, {2, "- 12.50元"}, {3, "12.50元"}, {4, "12.50元"},
                          {0, ""},          {5, ""},          {-1, ""},       {9, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(FundRecordTableViewCell::amountText(12.5, c.type), c.shown) << c.type;
    }

    showWith(pageReply({row("16777217.01", 1, "回款", kJul02At1530)}));
    auto first = cell(0, 0);
    ASSERT_NE(first, nullptr);
    // Double precision: a single-precision read would show 16777216.00.
    EXPECT_EQ(first->moneyLabel->text(), "+ 16777217.01元");
    // The second reply puts a type without an amount in the same position, so the money label has
    // to be emptied and not merely left alone.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    respondLast(pageReply({row("12.5", 7, "其他", kJul02At1530)}));
    // Comparing the two pointers matters: with a new cell, the empty amount below could come from
    // a label that never had a text.
    auto second = cell(0, 0);
    EXPECT_EQ(second, first);  // the same row, reused
    EXPECT_EQ(texts(0, 0), (Texts{"", "其他", "07-02 15:30:00"}));
}

// ---- Paging

TEST_F(FundRecordTest, APullUpAppendsAndAPullDownStartsAgain) {
    // Page 1 opens July and June. On page 2, "c" opens May at the end and "d" goes back to July,
    // so the titles grow by one and the counts become 2, 1, 1: grouping runs across pages and not
    // page by page.
    showWith(pageReply({row("1", 1, "a", kJul02At1530), row("2", 1, "b", kJun15At0900)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(pageReply({row("3", 2, "c", kMay20At0805), row("4", 2, "d", kJul02At1530)}));
    EXPECT_EQ(titles(), (Texts{"2024年07月", "2024年06月", "2024年05月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{2, 1, 1}));
    // Index 1 of the texts is the description, so this says that "d" comes after "a" within July.
    EXPECT_EQ(texts(0, 1)[1], "d");
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());

    // No end-of-list check: the next pull-up asks page 3.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    // Page 3 has no rows and is still an ordinary success; it leaves four records for the
    // pull-down to replace.
    respondLast(pageReply({}));

    // The pull-down returns the page number from 3 to 1, and its reply takes the place of
    // everything loaded so far: one record and one section remain.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    respondLast(pageReply({row("5", 1, "e", kApr01At2359)}));
    EXPECT_EQ(titles(), (Texts{"2024年04月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
    EXPECT_EQ(screen->dataArrays.size(), 1u);
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
}

// A reply is read by the load that asked for it: a pull-up while the
// pull-down's page is out asks nothing, and the pull-down's reply replaces
// the list.
TEST_F(FundRecordTest, EachReplyIsReadByTheLoadThatAskedForIt) {
    showWith(pageReply({row("1", 1, "a", kJul02At1530)}));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // Taken after the pull-down's request, so an equal count below means that the pull-up sent
    // nothing.
    const std::size_t sent = transport->count();
    // True says only that the gesture could be made, not that a request followed; the driver's
    // reason is printed if it could not.
    EXPECT_TRUE(driver.loadMore(screen->listView)) << driver.lastRefusal();
    EXPECT_EQ(transport->count(), sent);
    respondLast(pageReply({row("3", 1, "c", kMay20At0805)}));
    EXPECT_EQ(titles(), (Texts{"2024年05月"}));
    EXPECT_EQ(screen->dataArrays.size(), 1u);
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());
    // Page 2 and not 3: the pull-up that was turned away did not move the page number on.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

// The same reply has two effects, depending on the load that asked. Page 2 without a page object
// adds nothing and keeps both rows, while page 1 without one means an empty list, so sections and
// records both go. The code "-1" makes it a success, hence no banner.
TEST_F(FundRecordTest, ANullPageEmptiesAfterAPullDownAndKeepsAfterAPullUp) {
    const std::string nullPage = R"({"error": "-1", "page": null})";
    // The total is given as 2 so that the check further down can tell a kept value from one reset
    // to zero.
    showWith(pageReply({row("1", 1, "a", kJul02At1530), row("2", 1, "b", kJun15At0900)}, 2));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(nullPage);
    EXPECT_EQ(titles(), (Texts{"2024年07月", "2024年06月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 1}));
    EXPECT_EQ(screen->total, 2);  // untouched

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    respondLast(nullPage);
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
    EXPECT_TRUE(screen->dataArrays.empty());
    EXPECT_EQ(bannerText(), "");
}

// Replies of the wrong shape read as pages without records.
TEST_F(FundRecordTest, BadRepliesNeverCrash) {
    struct Case {
        std::string reply;
        std::size_t records;
    };
    // The first six replies give no record: the page is a list, a text or missing, or its inner
    // list is null, an object, or filled with entries that are not objects. An empty object does
    // count as a record, and so does one whose fields all have the wrong type, because a bad field
    // is read as empty without dropping its row.
    const std::vector<Case> cases{
        {R"({"error": "-1", "page": [{"amount": 1, "type": 1, "time": {"time": 1719905400000}}]})", 0},
        {R"({"error": "-1", "page": "none"})", 0},
        {R"({"error": "-1"})", 0},
        {R"({"error": "-1", "page": {"page": null, "totalCount": "x"}})", 0},
        {R"({"error": "-1", "page": {"page": {"a": 1}}})", 0},
        {R"({"error": "-1", "page": {"page": [null, 3, "x", []]}})", 0},
        {R"({"error": "-1", "page": {"page": [{}]}})", 1},
        {R"({"error": "-1", "page": {"page": [{"amount": "x", "type": "2", "name": 5, "time": "soon"}]}})",
         1},
        {R"({"error": "-1", "page": {"page": [{"time": {"time": null}}, {"time": {}}, {"time": [1]}]}})", 3},
    };
    for (const Case& c : cases) {
        // Each reply gets a new screen, so the count cannot come from the reply before it.
        show();
        respondLast(c.reply);
        EXPECT_EQ(screen->dataArrays.size(), c.records) << c.reply;
        // None has a month: all under the empty heading.
        EXPECT_EQ(rowCounts(), c.records ? std::vector<int>{static_cast<int>(c.records)} : std::vector<int>{})
            << c.reply;
    }
    // A text amount of a text type still reads.
    show();
    // Amount, type, time and total all arrive as text here, and each must read like its number:
    // "2" gives the minus sign and "1" the total 1.
    respondLast(
        R"({"error": "-1", "page": {"page": [{"amount": "12.5", "type": "2", "name": "x", "time": {"time": ")" +
        std::string(kJul02At1530) + R"("}}], "totalCount": "1"}})");
    EXPECT_EQ(texts(0, 0), (Texts{"- 12.50元", "x", "07-02 15:30:00"}));
    EXPECT_EQ(screen->total, 1);
}

// ---- Failures, the user and leaving

TEST_F(FundRecordTest, FailuresStopTheRefreshAndKeepTheList) {
    showWith(pageReply({row("1", 1, "a", kJul02At1530)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    // A timeout ends the load without a banner, unlike the refusal below, which shows the server's
    // message.
    transport->fail(transport->count() - 1, kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());
    // The failed page is asked again, and so is a refused one.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // The page number moves on only with a page that was received, so page 2 is asked again and no
    // records are skipped.
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(R"({"error": "-2", "msg": "查询过于频繁"})");
    EXPECT_EQ(bannerText(), "查询过于频繁");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    advance(10);  // the banner goes
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");

    // A refused pull-down keeps the row on screen although it asked for page 1; only a successful
    // reply replaces the list.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    respondLast(R"({"error": "-2", "msg": "查询过于频繁"})");
    EXPECT_EQ(bannerText(), "查询过于频繁");
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
    advance(10);

    // Without a network the screen does not reach the transport: the count stays as it was, the
    // header stops by itself and the list remains.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));
}

// The delegate put in place of the fixture's has had no user set. This must happen before show(),
// since the screen looks for the user while opening; it then shows the login prompt and sends no
// request.
TEST_F(FundRecordTest, WithoutAUserThePromptAndNothingSent) {
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    show();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
}

// The back item closes the container the screen was presented in; the
// request in flight is cancelled and shows nothing.
TEST_F(FundRecordTest, BackClosesItsContainer) {
    // The first request is deliberately left unanswered, so that one is in flight when the screen
    // goes.
    show();
    const auto& back = container->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back[0]));
    // The container leaves with a transition, and the root lets go of it only once that time has
    // passed.
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_EQ(bannerText(), "");
}

// ---- The date panel and the chooser, never built, driven directly

TEST_F(FundRecordTest, DateHandlersChooseTheFieldAndStoreThePickersDay) {
    // Both rounds use one screen, so the second also shows that storing the end leaves the start
    // alone: 2024-05-20 stays while 2024-04-01 is added. Nothing compares the two dates; an end
    // before the start is stored as it is.
    showWith(pageReply({row("1", 1, "a", kJul02At1530)}));
    struct Case {
        int fieldTag;
        double pickerDate;  // seconds
        const char* start;
        const char* end;
    };
    // 2024-05-20 08:05 and 2024-04-01 23:59 in GMT+8.
    const Case cases[] = {{1000, 1716163500, "2024-05-20", ""},
                          {1001, 1711987140, "2024-05-20", "2024-04-01"}};
    for (const Case& c : cases) {
        // The screen builds no date fields of its own, so the test makes one with the tag the
        // handler looks at: 1000 selects the start as currValue 0, and 1001 the end as 1.
        auto field = kit::make<kit::TextField>(kit::Rect(0, 0, 90, 23));
        field->tag = c.fieldTag;
        screen->textFieldDidBeginEditing(*field);
        EXPECT_EQ(screen->currValue, c.fieldTag == 1000 ? 0 : 1);
        advance(FundRecordViewController::kPanelDuration);
        EXPECT_FALSE(screen->listView->scrollEnabled);  // the panel shows

        auto picker = kit::make<kit::DatePicker>(kit::Rect(0, 0, 320, 216));
        // The picker counts in seconds, while the server's times are in milliseconds: 1716163500
        // here is kMay20At0805 without its last three zeros. The stored text keeps the day only.
        picker->setDate(c.pickerDate);
        screen->datePickerValueChanged(*picker);
        EXPECT_EQ(screen->isTime, 1);
        EXPECT_EQ(screen->startTime, c.start);
        EXPECT_EQ(screen->endTime, c.end);
    }

    // Any other button hides the panel and sends nothing.
    const std::size_t before = transport->count();
    const auto cancel = kit::make<kit::Control>();
    cancel->tag = 2;
    screen->btnClick(*cancel);
    advance(FundRecordViewController::kPanelDuration);
    // The list is locked only while the panel shows, so scrolling must come back when the panel
    // goes.
    EXPECT_TRUE(screen->listView->scrollEnabled);
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(rowCounts(), (std::vector<int>{1}));

    // The chooser changes nothing.
    const auto chooser = kit::make<kit::ComboBox>(kit::Rect(0, 0, 90, 20));
    // The handler is called directly with index 1; neither a request nor a reload is expected of
    // it.
    screen->didChangeComboBoxValue(*chooser, 1);
    EXPECT_EQ(transport->count(), before);
}

// The confirm asks page 1 with the dates, and its reply replaces the records
// and the month titles; a pull-up goes on from there.
TEST_F(FundRecordTest, TheConfirmAsksPageOneOfTheNewRange) {
    // Two pages are loaded first, so the confirm has a page number to set back and old months to
    // remove: July, June and May.
    showWith(pageReply({row("1", 1, "a", kJul02At1530), row("2", 1, "b", kJun15At0900)}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    respondLast(pageReply({row("3", 1, "c", kMay20At0805)}));

    // The picker never turned: today (the test clock's day in GMT+8) for the end.
    auto field = kit::make<kit::TextField>(kit::Rect(0, 0, 90, 23));
    // Only the end field is edited, so the start must still travel as an empty text.
    field->tag = 1001;
    screen->textFieldDidBeginEditing(*field);
    const auto confirm = kit::make<kit::Control>();
    confirm->tag = FundRecordViewController::kConfirmTag;
    // No picker has reported a value here, so the confirm itself has to fill in the day for the
    // chosen field.
    screen->btnClick(*confirm);
    // Taken from the test clock and in GMT+8, the same sources the screen reads, so the result
    // does not depend on the day the test runs.
    const std::string today = kit::formatDate(clock().now(), "yyyy-MM-dd", kit::TimeZone::gmt8());
    EXPECT_EQ(screen->endTime, today);
    // The old records go at the confirm itself, before the reply arrives, so rows of the former
    // range are not mixed with the new ones.
    EXPECT_TRUE(screen->dataArrays.empty());
    EXPECT_EQ(lastSent(), (Params{{"OPT", "97"},
                                  {"body", ""},
                                  {"currPage", "1"},
                                  {"purpose", ""},
                                  {"startTime", ""},
                                  {"lastTime", today},
                                  {"id", "10086"}}));
    advance(FundRecordViewController::kPanelDuration);
    EXPECT_TRUE(screen->listView->scrollEnabled);

    // The sections start afresh from this reply: April comes first because its row does, although
    // June was already a section in the former list.
    respondLast(pageReply({row("4", 2, "d", kApr01At2359), row("5", 2, "e", kJun15At0900)}));
    EXPECT_EQ(titles(), (Texts{"2024年04月", "2024年06月"}));
    EXPECT_EQ(rowCounts(), (std::vector<int>{1, 1}));
    // The range stays with the screen, so the next page is asked with the same end day and does
    // not fall back to all records.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    EXPECT_EQ(lastSent().at("lastTime"), today);
}

// ---- The second row design

TEST(FundRecordCellTest, LaysItsViewsOnTheCellFromItsWidth) {
    // A plain test without the fixture, as the cell needs neither a user nor a transport.
    auto cell = kit::make<FundRecordCell>(kit::TableViewCellStyle::Default, "cell");
    // The width is read from the cell instead of being written out, because the amount's width and
    // the time's left edge follow it; the description and the button have fixed frames.
    const double width = cell->bounds().width();
    EXPECT_EQ(cell->moneyLabel->frame(), kit::Rect(10, 8, width, 20));
    EXPECT_EQ(cell->wayLabel->frame(), kit::Rect(10, 32, 200, 20));
    EXPECT_EQ(cell->timeLabel->frame(), kit::Rect(width - 40, 8, 80, 15));
    EXPECT_EQ(cell->moreBtn->frame(), kit::Rect(285, 25, 30, 30));
    for (const auto& label : {cell->moneyLabel, cell->wayLabel, cell->timeLabel}) {
        EXPECT_EQ(label->superview().get(), cell.get());
        EXPECT_EQ(label->textColor, kit::Color::grayColor());
    }
    EXPECT_EQ(cell->timeLabel->font(), kit::Font::boldSystemFont(12));
    EXPECT_EQ(cell->moreBtn->superview().get(), cell.get());
}

}  // namespace
}  // namespace fund_record_view_controller_test
}  // namespace mw

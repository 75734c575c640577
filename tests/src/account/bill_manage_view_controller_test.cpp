/*
 * Drives the three-page investment screen through a recorded transport and simulated touches, and
 * checks what is requested, shown and kept. A test puts the screen up with open() or openWith(),
 * answers or fails recorded requests by index, and then reads the tables, switch buttons and
 * banner. Request indices run from the start of the test, so loops that open the screen again note
 * the count first and answer relative to it. The application and tab controller are shared
 * objects, so the fixture resets them on both sides of every test.
 */
#include "account/bill_manage_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/invest_cell.h"
#include "account/invest_scroll_view.h"
#include "account/invest_table_view.h"
#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "src/account/child_swap_expectations.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace bill_manage_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// One record with the keys the tender page reads. The interest is fixed at 12.5, which the opening
// test expects to see as the text "12.5".
Json tender(const std::string& title, const Json& amount) {
    return {{"title", title}, {"invest_amount", amount}, {"interest_amount", 12.5}, {"time", "2024-06-01"}};
}

// `count` tender records named "标1" … on, under `total`.
Json tenders(int count, const Json& total, int from = 1) {
    // `total` goes into the reply untouched and need not match `count`: a reply can carry 20
    // records and promise 41, or give its total as text.
    Json list = Json::array();
    // `from` is the number of the first record, so 20 records from 21 are named 标21 to 标40, as a
    // second page would hold.
    for (int i = 0; i < count; ++i) list.push_back(tender("标" + std::to_string(from + i), 1000));
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", total}, {"list", list}};
}

// Gives each test a logged-in user and a visible window. The screen is not made until open() is
// called, so a test can change the user beforehand.
class BillManageTest : public testing::NetTestCase {
  protected:
    BillManageTest() {
        // Shared state is cleared first, and only then does logIn() set this fixture's delegate on
        // the application.
        kit::Application::shared().reset();
        TabViewController::resetShared();
        serveTime(R"({"time":"2024-07-04 10:00:00"})");
        logIn();
        window->makeKeyAndVisible();
    }
    // The fixture's members are still alive while this body runs and are destroyed after it, so
    // the shared objects are reset before the screen and window go.
    ~BillManageTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        TabViewController::resetShared();
        kit::Application::shared().reset();
    }

    // The id given here is the one the requests are expected to carry as userId.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // As the side menu opens it: the root of its own navigation container,
    // that container the side-menu container's content.
    void open() {
        // Every call replaces the screen, its navigation container and the menu container, so a
        // loop can start each case on a fresh screen.
        screen = kit::make<BillManageViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window->setRootViewController(container);
        // With a user logged in, the two first loads are recorded once this returns, and
        // openWith() counts on that.
        drain();
    }
    // `index` counts from the first request of the test, not from the latest open(). The drain
    // lets the reply take effect before the test reads the screen.
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // Needs at least one request sent, or the index would be out of range.
    void answerLast(const Json& reply) { answer(transport->count() - 1, reply); }
    // Opens the screen and answers both of its first loads with `reply`.
    void openWith(const Json& reply) {
        // The indices 0 and 1 are fixed, so this fits only a test that has sent nothing yet. Loops
        // call open() and answer relative to the count they noted.
        open();
        answer(0, reply);
        answer(1, reply);
    }

    // Pages are numbered from 0 in the order of the switch buttons. The checked at() throws on a
    // page that does not exist.
    std::shared_ptr<InvestTableView> page(std::size_t index) const {
        return screen->investScrollV->tableViewArray.at(index);
    }
    std::shared_ptr<kit::TableView> table(std::size_t index) const { return page(index)->mainTableView; }
    std::shared_ptr<kit::ScrollView> scroller() const { return screen->investScrollV->pageScrollView; }
    // Button tags run from 1 to 3 while pages run from 0 to 2, so page 1 belongs to tag 2. The
    // result is null when the tagged view is not a button.
    std::shared_ptr<kit::Button> switchButton(int tag) const {
        return std::dynamic_pointer_cast<kit::Button>(screen->view()->viewWithTag(tag));
    }
    // Which switch button is lit (white on red), from 1; 0 when none, -1 when several.
    int litButton() const {
        int lit = 0;
        for (int tag = 1; tag <= 3; ++tag) {
            auto button = switchButton(tag);
            const bool on = button->backgroundColor == kBrandRed &&
                            button->titleColorForState(kit::ControlState::Normal) == kit::Color::whiteColor();
            const bool off = button->backgroundColor == kit::Color::whiteColor() &&
                             button->titleColorForState(kit::ControlState::Normal) == kBrandRed;
            // A button must wear exactly one of the two looks. One that changed only its
            // background, ending up red on red, matches neither and fails here with its tag.
            EXPECT_TRUE(on != off) << tag;
            // The second lit button turns the result to -1, and a third leaves it there because
            // `lit` is no longer 0.
            if (on) lit = lit == 0 ? tag : -1;
        }
        return lit;
    }
    // A row outside the visible part may have no cell yet, such as row 40 in the paging test, so
    // the list is scrolled to it without animation and asked again. This can move the table's
    // scroll position.
    std::shared_ptr<InvestCell> cell(std::size_t pageIndex, int row) const {
        auto list = table(pageIndex);
        list->layoutIfNeeded();
        if (!list->cellForRowAtIndexPath({0, row}))
            list->scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::Top, false);
        return std::dynamic_pointer_cast<InvestCell>(list->cellForRowAtIndexPath({0, row}));
    }
    // A table with no refresh header counts as not refreshing. That is the state of the second and
    // third pages before they are first shown.
    bool pullingDown(std::size_t index) const {
        auto header = kit::RefreshHeader::of(*table(index));
        return header && header->isRefreshing();
    }
    // Null when the table offers no pull-up, so callers that read its state need a total larger
    // than the rows held.
    std::shared_ptr<kit::LoadMoreFooter> pullUp(std::size_t index) const {
        return kit::LoadMoreFooter::of(*table(index));
    }
    // A hidden banner reads as empty text, so comparing with "" is how the tests check that no
    // message is on show.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    // The delegate and window are built before the constructor body runs, which uses both.
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // These three are null until open() fills them, so the helpers that read the screen must not
    // be called earlier.
    std::shared_ptr<BillManageViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    kit::testing::Driver driver;
};

// Opening: the tender records load twice (once as the page is made, once as
// it is first shown), both page 1; the two replies leave page 1 once and the
// next pull-up asks for page 2. The other pages wait.
TEST_F(BillManageTest, OpeningLoadsTheTenderRecordsAndEndsWithPageOneOnce) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "我的投资");
    EXPECT_EQ(navigation->navigationBar()->titleTextAttributes().foregroundColor, std::optional(kBrandRed));
    ASSERT_EQ(screen->investScrollV->tableViewArray.size(), 3u);
    ASSERT_EQ(transport->count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& sent = transport->request(i);
        EXPECT_EQ(sent.path, "/app/services");
        std::vector<std::string> keys;
        // The keys _t and _s are left out of the comparison. The remaining keys are compared in
        // the order queryKeys() gives them.
        for (const auto& key : sent.queryKeys())
            if (key != "_t" && key != "_s") keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"OPT", "currPage", "pageSize", "userId"}));
        EXPECT_EQ(sent.parameter("OPT"), Text("35"));
        EXPECT_EQ(sent.parameter("currPage"), Text("1"));
        EXPECT_EQ(sent.parameter("pageSize"), Text("20"));
        EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    }
    // The pull-down shows its state while the page loads by itself.
    EXPECT_TRUE(pullingDown(0));
    // No header is attached to the pages that have not been shown yet.
    EXPECT_EQ(kit::RefreshHeader::of(*table(1)), nullptr);
    EXPECT_EQ(kit::RefreshHeader::of(*table(2)), nullptr);
    EXPECT_EQ(litButton(), 1);

    // Both replies carry the same first 20 of 25 records. Appending the second would give 40 rows,
    // and counting both would move the cursor to page 3, so 20 rows and a next page of 2 rule out
    // either mistake.
    answer(0, tenders(20, 25));
    answer(1, tenders(20, 25));
    EXPECT_FALSE(pullingDown(0));
    ASSERT_EQ(table(0)->numberOfRowsInSection(0), 20);
    EXPECT_EQ(page(0)->pageCursor().nextNumber(), 2);
    auto first = cell(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->investNameL->text(), "标1");
    EXPECT_EQ(first->investAmountL->text(), "1000");
    EXPECT_EQ(first->investMoneyL->text(), "12.5");
    EXPECT_EQ(first->investTimeL->text(), "2024-06-01");
    EXPECT_FALSE(first->isShowReceiveTime());
    EXPECT_EQ(first->reuseIdentifier(), "cellStr");
    EXPECT_EQ(first->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(table(0)->rectForRowAtIndexPath({0, 1}).height(), 70);
    EXPECT_EQ(table(0)->separatorStyle, kit::TableViewCellSeparatorStyle::None);

    // The request itself is checked as well as the cursor, since this is where a page counted
    // twice would skip records.
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
    EXPECT_EQ(bannerText(), "");
}

// The paging cases by the total the server reports.
TEST_F(BillManageTest, TheTotalDecidesTheSeparatorLinesAndThePullUp) {
    struct Case {
        const char* label;
        int rows;
        Json total;
        // Expects a table footer view to be set, which is what the test takes as the sign that the
        // separator lines are hidden.
        bool linesHidden;
        // Expects the load-more footer to be attached.
        bool pullUp;
    };
    // The boundary lies at one full page of 20. With 19 the lines are hidden, with exactly 20
    // neither effect applies, and from 21 the pull-up appears. The total "21" given as text must
    // act like the number.
    const Case cases[] = {
        {"19", 19, 19, true, false},           {"20", 20, 20, false, false},      {"21", 20, 21, false, true},
        {"21 as text", 20, "21", false, true}, {"empty list", 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        kit::Banner::shared()->dismiss();
        // Requests of earlier cases stay counted, so this case's two loads are at `before` and
        // `before + 1`.
        const std::size_t before = transport->count();
        open();
        answer(before, tenders(c.rows, c.total));
        answer(before + 1, tenders(c.rows, c.total));
        EXPECT_EQ(table(0)->numberOfRowsInSection(0), c.rows);
        EXPECT_EQ(table(0)->tableFooterView() != nullptr, c.linesHidden);
        EXPECT_EQ(pullUp(0) != nullptr, c.pullUp);
        // An empty page says nothing.
        EXPECT_EQ(bannerText(), "");
    }
}

// Pull-ups append the next page until every row is held; then one says
// "没有更多数据" and sends nothing. A second pull-up while one loads is not a
// second request for the same page.
TEST_F(BillManageTest, PullUpsAppendUntilEveryRowIsHeld) {
    // A total of 41 at 20 records a page makes three pages of 20, 20 and 1.
    openWith(tenders(20, 41));
    ASSERT_NE(pullUp(0), nullptr);

    ASSERT_TRUE(driver.loadMore(table(0)));
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
    // The driver reports that no load was started while page 2 is still out, and the unchanged
    // count confirms it.
    EXPECT_FALSE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->count(), 3u);
    answerLast(tenders(20, 41, 21));
    EXPECT_FALSE(pullUp(0)->isRefreshing());
    ASSERT_EQ(page(0)->dataArray.size(), 40u);
    // Index 20 is the first row of the second page, so this shows the page was added behind the
    // first one.
    EXPECT_EQ(page(0)->dataArray[20].name, "标21");

    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("3"));
    answerLast(tenders(1, 41, 41));
    ASSERT_EQ(page(0)->dataArray.size(), 41u);
    EXPECT_EQ(cell(0, 40)->investNameL->text(), "标41");

    // The pull is still accepted with all 41 rows held, but the count stays at 4: the two opening
    // loads and pages 2 and 3.
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->count(), 4u);
    EXPECT_EQ(bannerText(), "没有更多数据");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_FALSE(pullUp(0)->isRefreshing());

    // A pull-down starts over from page 1, and the next pull-up asks for page 2.
    ASSERT_TRUE(driver.pullToRefresh(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    answerLast(tenders(20, 41));
    // The reload replaces the 41 rows; appending would have left 61.
    EXPECT_EQ(page(0)->dataArray.size(), 20u);
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
}

// A pull-down overtakes a pull-up still out: the further page, arriving after
// the fresh page 1, is not added to it.
TEST_F(BillManageTest, AFurtherPageOvertakenByAPullDownIsNotAdded) {
    // The total of 45 leaves a third page to ask for once 40 rows are held.
    openWith(tenders(20, 45));
    ASSERT_TRUE(driver.loadMore(table(0)));
    answerLast(tenders(20, 45, 21));
    ASSERT_EQ(page(0)->dataArray.size(), 40u);

    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("3"));
    ASSERT_TRUE(driver.pullToRefresh(table(0)));
    // The five requests are the two opening loads at 0 and 1, page 2 at 2, page 3 at 3 and the
    // reload at 4.
    ASSERT_EQ(transport->count(), 5u);
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    // The newer request is answered first. Its names start at 标101, so rows of the overtaken page,
    // 标41 to 标45, would stand out; had they been added there would be 25 rows ending in 标45.
    answer(4, tenders(20, 45, 101));
    answer(3, tenders(5, 45, 41));
    ASSERT_EQ(page(0)->dataArray.size(), 20u);
    EXPECT_EQ(page(0)->dataArray.front().name, "标101");
    EXPECT_EQ(page(0)->dataArray.back().name, "标120");
    EXPECT_FALSE(pullingDown(0));
    EXPECT_FALSE(pullUp(0)->isRefreshing());
    // The late page must not move the cursor either: after the fresh page 1 the next one is still
    // 2.
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
}

// Each tab loads its own operation the first time it shows, and reads its
// rows by its own keys; showing it again sends nothing.
TEST_F(BillManageTest, EachTabLoadsOnItsFirstShowingAndReadsItsOwnKeys) {
    // The two rows on the first page are counted again at the end of each case to show that the
    // other tabs leave them alone.
    openWith(tenders(2, 2));
    // The amounts come both as text and as numbers. The second record has a null receive_time and
    // no investId, which the checks after the loop expect as empty text and 0.
    const Json beingRepaid = {{"error", "-1"},
                              {"totalNum", 2},
                              {"list",
                               {{{"title", "车贷"},
                                 {"amount", 5000},
                                 {"total_amount", "5210.40"},
                                 {"time", "2024-05-02"},
                                 {"receive_time", "2024-08-02"},
                                 {"period", 3},
                                 {"period_unit", 0},
                                 {"investId", 77}},
                                {{"title", "房贷"},
                                 {"amount", 800},
                                 {"total_amount", 820},
                                 {"time", "2024-05-03"},
                                 {"receive_time", nullptr},
                                 {"period", 10},
                                 {"period_unit", 1}}}}};
    // The money shown here is a sum, received_corpus 1000 plus received_interest 12.5, giving
    // 1012.5. The dates swap roles on this page: the time label shows receive_time, 2024-01-02,
    // and the record's time, 2024-06-30, appears as the other date.
    const Json repaid = {{"error", "-1"},
                         {"totalNum", 1},
                         {"list",
                          {{{"title", "经营贷"},
                            {"amount", 1000},
                            {"received_corpus", 1000},
                            {"received_interest", 12.5},
                            {"time", "2024-06-30"},
                            {"receive_time", "2024-01-02"},
                            {"period", 1},
                            {"period_unit", -1}}}}};
    // One tab with its switch button, the operation it must request, the reply to give and the
    // texts its first row must then show.
    struct Case {
        const char* title;
        int tag;
        const char* operation;
        Json reply;
        double rowHeight;
        std::vector<std::string> firstRow;  // name, amount, money, time, period, receive time
    };
    // The period's unit comes from period_unit: 3 with unit 0 reads "3 月", and 1 with unit -1
    // reads "1 年". Rows on both pages are 110 high, against 70 for tender records.
    const Case cases[] = {
        {"回款中的标",
         2,
         "161",
         beingRepaid,
         110,
         {"车贷", "5000", "5210.40", "2024-05-02", "3 月", "2024-08-02"}},
        {"已回款的标",
         3,
         "162",
         repaid,
         110,
         {"经营贷", "1000", "1012.5", "2024-01-02", "1 年", "2024-06-30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::size_t before = transport->count();
        ASSERT_TRUE(driver.tapButton(c.title));
        drain();
        EXPECT_EQ(litButton(), c.tag);
        EXPECT_EQ(screen->investScrollV->currentPage, c.tag - 1);
        // Pages lie side by side, 375 points wide, so tag 2 rests at 375 and tag 3 at 750.
        EXPECT_EQ(scroller()->contentOffset().x, 375.0 * (c.tag - 1));
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(transport->last().parameter("OPT"), Text(c.operation));
        EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
        EXPECT_TRUE(pullingDown(c.tag - 1));
        answerLast(c.reply);
        const std::size_t index = static_cast<std::size_t>(c.tag - 1);
        EXPECT_EQ(table(index)->rectForRowAtIndexPath({0, 0}).height(), c.rowHeight);
        auto row = cell(index, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isShowReceiveTime());
        EXPECT_EQ(row->investNameL->text(), c.firstRow[0]);
        EXPECT_EQ(row->investAmountL->text(), c.firstRow[1]);
        EXPECT_EQ(row->investMoneyL->text(), c.firstRow[2]);
        EXPECT_EQ(row->investTimeL->text(), c.firstRow[3]);
        EXPECT_EQ(driver.textOf(*driver.findByText(c.firstRow[4])), c.firstRow[4]);
        EXPECT_NE(driver.findByText(c.firstRow[5]), nullptr);

        // Shown again later: nothing sent, rows kept.
        ASSERT_TRUE(driver.tapButton("投资记录"));
        // The count is read after both taps, so it covers the return to the first page as well as
        // the second showing of this one.
        ASSERT_TRUE(driver.tapButton(c.title));
        drain();
        EXPECT_EQ(transport->count(), before + 1);
        EXPECT_EQ(page(0)->dataArray.size(), 2u);
    }
    EXPECT_EQ(page(1)->dataArray[0].investId, 77);
    EXPECT_EQ(page(1)->dataArray[1].investId, 0);
    EXPECT_EQ(page(1)->dataArray[1].receiveTime, Text(""));
    EXPECT_DOUBLE_EQ(page(2)->dataArray[0].receiveInterest.get<double>(), 1012.5);
}

// A swipe onto another page moves the switch and loads that page once; a swipe
// that settles back on the shown page does nothing.
TEST_F(BillManageTest, SwipesMoveTheSwitch) {
    open();
    // A drag of 120 points is less than half of the 375-point page and settles back. The 250-point
    // drags further on pass the middle and reach the next page.
    ASSERT_TRUE(driver.drag(scroller(), {120, 0}));
    drain();
    EXPECT_EQ(screen->investScrollV->currentPage, 0);
    EXPECT_EQ(litButton(), 1);
    EXPECT_EQ(transport->count(), 2u);
    answer(0, tenders(2, 2));
    answer(1, tenders(2, 2));

    ASSERT_TRUE(driver.drag(scroller(), {250, 0}));
    drain();
    EXPECT_EQ(scroller()->contentOffset().x, 375);
    EXPECT_EQ(litButton(), 2);
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("161"));
    // A single row with nothing but a title is enough for this page to hold something when a later
    // swipe comes back to it.
    answerLast({{"error", "-1"}, {"totalNum", 1}, {"list", {{{"title", "车贷"}}}}});

    ASSERT_TRUE(driver.drag(scroller(), {250, 0}));
    drain();
    EXPECT_EQ(litButton(), 3);
    EXPECT_EQ(transport->last().parameter("OPT"), Text("162"));

    // Back over pages that hold rows: the switch follows, nothing is sent.
    for (const int lit : {2, 1}) {
        ASSERT_TRUE(driver.drag(scroller(), {-250, 0}));
        drain();
        EXPECT_EQ(litButton(), lit);
    }
    // Four in all: two opening loads and one for each of the other pages.
    EXPECT_EQ(transport->count(), 4u);
}

// Checks the geometry for a screen 375 points wide, and that a held press already moves the
// switch.
TEST_F(BillManageTest, TheSwitchAndThePagesFollowTheScreen) {
    open();
    auto switchView = switchButton(1)->superview();
    EXPECT_EQ(switchView->frame(), kit::Rect(38, 18, 375 - 76, 29));
    EXPECT_EQ(switchView->layer.borderColor, kBrandRed);
    EXPECT_EQ(switchView->layer.cornerRadius, 5);
    // The switch is inset 38 points on both sides, leaving 299 for three buttons of about 99.67
    // each. They start at 0, about 100.67 and about 201.33, one point apart.
    const double third = (375.0 - 76) / 3;
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_DOUBLE_EQ(switchButton(tag)->frame().minX(), (tag - 1) * (third + 1)) << tag;
        EXPECT_DOUBLE_EQ(switchButton(tag)->frame().width(), third) << tag;
    }
    // The button acts on touch-down already.
    ASSERT_TRUE(driver.pressAndHold(switchButton(3)));
    EXPECT_EQ(litButton(), 3);
    ASSERT_TRUE(driver.releasePress());
    // The page area is 539 points high (647 - 44 - 64). Three pages give a content width of 1125,
    // and the last page starts at 750.
    EXPECT_EQ(screen->investScrollV->frame(), kit::Rect(0, 64, 375, 647 - 44 - 64));
    EXPECT_EQ(scroller()->contentSize(), (kit::Size{3 * 375, 647 - 44 - 64}));
    EXPECT_EQ(page(2)->frame(), kit::Rect(750, 0, 375, 647 - 44 - 64));
}

// A refusal, a transport failure and a missing network end the indicators
// without a word, and the rows stay.
TEST_F(BillManageTest, FailuresKeepTheRowsAndStopTheIndicators) {
    // A total of 30 keeps the pull-up available, so both kinds of load can be tried with 20 rows
    // held.
    openWith(tenders(20, 30));
    struct Case {
        const char* label;
        // Makes the request just sent fail. It does nothing in the offline case, where no request
        // goes out.
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"refused",
         [&] {
             answerLast({{"error", "-8"}, {"msg", "请先登录"}, {"totalNum", 0}});
         }},
        {"timed out",
         [&] {
             transport->fail(transport->count() - 1, kit::Error::timedOut());
             drain();
         }},
        {"no network",
         [&] {
             // Nothing left to answer: the send itself met no network.
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The offline case is recognised by its label, so the two strings must be kept the same.
        const bool offline = std::string(c.label) == "no network";
        kit::Reachability::setNetworkAvailable(!offline);
        const std::size_t before = transport->count();
        // The pull-down comes first and the pull-up second, so online the count reaches `before +
        // 1` and then `before + 2`.
        for (const bool down : {true, false}) {
            ASSERT_TRUE(down ? driver.pullToRefresh(table(0)) : driver.loadMore(table(0)));
            EXPECT_EQ(transport->count(), offline ? before : before + (down ? 1 : 2));
            c.fail();
            EXPECT_FALSE(pullingDown(0));
            EXPECT_FALSE(pullUp(0)->isRefreshing());
            EXPECT_EQ(page(0)->dataArray.size(), 20u);
            // The refusal carries a message of its own, and even that must not reach the banner.
            EXPECT_EQ(bannerText(), "");
        }
        kit::Reachability::setNetworkAvailable(true);
    }
    // The failed reload's page 1 is asked next, and it replaces the rows.
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    answerLast(tenders(20, 30));
    // Still 20 rows, not 40: the pull-up asked for page 1, so its reply takes the place of the old
    // rows.
    EXPECT_EQ(page(0)->dataArray.size(), 20u);
    ASSERT_TRUE(driver.loadMore(table(0)));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
}

// Replies of the wrong shape read as their empty case and never crash.
TEST_F(BillManageTest, BadRepliesReadAsTheirEmptyCase) {
    struct Case {
        const char* label;
        Json reply;
        std::size_t rows;
        // The total expected in the page after the reply. It is read apart from the list, so a
        // reply without a list can still leave 3 here.
        std::int64_t total;
    };
    // A list that is not an array and rows that are not records give no rows, and an unreadable
    // total gives 0. A record with odd members still makes a row. A reply without an error code
    // gives none, even though its list holds a proper record.
    const Case cases[] = {
        {"no list", {{"error", "-1"}, {"totalNum", 3}}, 0, 3},
        {"list null", {{"error", -1}, {"list", nullptr}, {"totalNum", nullptr}}, 0, 0},
        {"list an object", {{"error", "-1"}, {"list", {{"title", "x"}}}, {"totalNum", "x"}}, 0, 0},
        {"rows not records", {{"error", "-1"}, {"list", {1, "x", nullptr, Json::array()}}}, 0, 0},
        {"members of the wrong type",
         {{"error", "-1"},
          {"totalNum", Json::array()},
          {"list",
           {{{"title", 5}, {"invest_amount", Json::array()}, {"interest_amount", nullptr}, {"time", 1}}}}},
         1,
         0},
        {"no error", {{"list", {tender("a", 1)}}}, 0, 0},
        {"not an object", Json::array({1, 2}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t before = transport->count();
        open();
        answer(before, c.reply);
        answer(before + 1, c.reply);
        EXPECT_FALSE(pullingDown(0));
        EXPECT_EQ(page(0)->dataArray.size(), c.rows);
        EXPECT_EQ(page(0)->totalNum, c.total);
        // Laying out makes the table build its cells, so a row that could not be shown would fail
        // here.
        table(0)->layoutIfNeeded();
        // Only the case with members of the wrong type has a row. Its numbers turn into text, "5"
        // and "1", while the array and the null turn into empty text.
        if (c.rows > 0) {
            EXPECT_EQ(cell(0, 0)->investNameL->text(), "5");
            EXPECT_EQ(cell(0, 0)->investAmountL->text(), "");
            EXPECT_EQ(cell(0, 0)->investMoneyL->text(), "");
            EXPECT_EQ(cell(0, 0)->investTimeL->text(), "1");
        }
        EXPECT_EQ(bannerText(), "");
    }
}

// Takes the user away before opening but leaves the delegate in place, so the screen finds an
// application with nobody logged in.
TEST_F(BillManageTest, WithoutAUserThePromptAndNothingSent) {
    app->userInfo.reset();
    open();
    EXPECT_EQ(transport->count(), 0u);
    // No request went out, so no reply will come to stop the indicator; it has to end by itself.
    EXPECT_FALSE(pullingDown(0));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    // The prompt is closed before the next pull, which is made on the bare screen.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    // A later pull sends nothing either, and does not keep turning.
    ASSERT_TRUE(driver.pullToRefresh(table(0)));
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(pullingDown(0));
}

// Back opens the menu over the tabs; replies that arrive after leaving, of
// any kind, show nothing.
TEST_F(BillManageTest, LeavingDuringALoadShowsNothing) {
    open();
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    // Waits for the menu's animation to run its full length before its state is read.
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
    // The test drops its own two references, so the weak pointer expires only if nothing else,
    // such as a load still out, keeps the screen alive.
    std::weak_ptr<BillManageViewController> left = screen;
    screen.reset();
    navigation.reset();
    drain();
    EXPECT_TRUE(left.expired());
    // The two opening loads are still unanswered. One gets a refusal with a message and the other
    // a transport failure, so both ways of failing are tried after the screen is gone.
    answer(0, {{"error", "-2"}, {"msg", "系统繁忙"}});
    transport->fail(1, kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(driver.topAlert(), nullptr);
    EXPECT_FALSE(driver.hud().shown);
}

// A page read on its own: a reply is read by the kind it was asked for.
TEST_F(BillManageTest, AReplyIsReadByTheKindItAskedFor) {
    // The kind 7 is not one of the pages, and the view falls back to the tender records.
    auto alone = kit::make<InvestTableView>(kit::Rect(0, 0, 375, 500), 7);
    EXPECT_EQ(alone->investType, InvestModel::kTenderRecords);
    alone->showDataWithIndex(0);
    // Asks for another kind while the first request is still out, so two requests of different
    // kinds wait together.
    alone->showDataWithIndex(2);
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).parameter("OPT"), Text("35"));
    EXPECT_EQ(transport->request(1).parameter("OPT"), Text("162"));
    answer(0, tenders(3, 3));
    // The view has moved on to the other kind, so the three tender records are not put into its
    // rows.
    EXPECT_TRUE(alone->dataArray.empty());
    answer(1, {{"error", "-1"}, {"totalNum", 1}, {"list", {{{"title", "经营贷"}, {"receive_time", "t"}}}}});
    ASSERT_EQ(alone->dataArray.size(), 1u);
    // For this kind receive_time fills returnedTime, in line with the swapped dates on the repaid
    // tab.
    EXPECT_EQ(alone->dataArray[0].returnedTime, Text("t"));
}

// The child swap nothing sends: a recorded 0.25 s change with no look of its
// own and no animation block; currentVC follows whether it finished.
TEST_F(BillManageTest, TheChildSwapRecordsItsLookAndFollowsTheOutcome) {
    open();
    // Neither child view exists after opening, so the swap below starts without them.
    EXPECT_EQ(screen->finacialBillView, nullptr);
    EXPECT_EQ(screen->borrowBillView, nullptr);
    // The shared check knows nothing of this fixture, so it is handed a function that moves the
    // fixture's clock.
    child_swap_expectations::expectChildSwapFollowsTheOutcome(screen, 0.25, kit::AnimationOptions::None,
                                                              [this](double seconds) { advance(seconds); });
}

}  // namespace
}  // namespace bill_manage_view_controller_test
}  // namespace mw

/*
 * Feeds a list screen canned replies and drives it with simulated taps, checking its rows, paging,
 * failures, folding summary panel and expand menu. The fixture logs a user in and presents the
 * screen in its own navigation container over `opener`; open() lets the first request go out, and
 * answer() settles the latest one so that the rows can be read. Row ids depend on the row's index,
 * so an id found on a pushed screen tells which row led there. The menu tests also depend on the
 * static nextTapOpens, which the fixture sets to true before and after each test.
 */
#include "account/collection_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/join_black_list_view_controller.h"
#include "account/receiving_money_cell.h"
#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/notification_center.h"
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
#include "transfer/finance_transfer_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace collection_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// A row of operation 42: bid 700 + its index, investment 900 + its index.
Json collection(int index, int status, const Json& receiving = 1000, const Json& received = 250.5) {
    // The amounts are Json so that a test can pass numbers or text. With the defaults, 1000 less
    // 250.5 leaves 749.50 still to come. Index 8 gives bid 708, investment 908 and "borrower8".
    return {{"title", "车贷" + std::to_string(index)},
            {"transfer_status", status},
            {"receiving_amount", receiving},
            {"has_received_amount", received},
            {"has_payback_period", 3},
            {"overdue_payback_period", "1"},
            {"bid_id", 700 + index},
            {"id", 900 + index},
            {"name", "borrower" + std::to_string(index)},
            {"period_unit", 0},
            {"is_sec_bid", false},
            {"period", 12}};
}

Json reply(const Json& list, const Json& totalNum = 1) {
    // Error "-1" marks a reply the screen accepts; the failure test sends "1" for a refusal.
    // totalNum is independent of the list's length: openWith() with four rows still sends 1, and
    // the number of sections follows the list.
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", totalNum}, {"list", list}};
}

// `count` rows of the given states in turn.
Json rowsOfStates(const std::vector<int>& states) {
    Json list = Json::array();
    for (std::size_t i = 0; i < states.size(); ++i)
        list.push_back(collection(static_cast<int>(i), states[i]));
    return list;
}

class CollectionTest : public testing::NetTestCase {
  protected:
    CollectionTest() {
        kit::Application::shared().reset();
        // Static, so a menu left open by an earlier test would otherwise turn this test's first
        // expand tap into a closing one.
        CollectionViewController::nextTapOpens = true;
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~CollectionTest() override {
        transport->abandonPending();
        // The banner is shared too; dismissed here, its text cannot be read by the next test.
        kit::Banner::shared()->dismiss();
        CollectionViewController::nextTapOpens = true;
        kit::Application::shared().reset();
    }

    // Can be called again in the middle of a test: after logOut() it puts a fresh user with the
    // same id in place.
    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    void logOut() { app->userInfo = nullptr; }

    // Presented inside its own navigation container, as the list is built to be.
    void open() {
        screen = kit::make<CollectionViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        // Runs the queued work, so with a user logged in the first request is already out, and
        // still unanswered, when open() returns.
        drain();
    }
    void answer(const Json& body) {
        // Settles the newest request, so one must have been sent before. The drain lets the screen
        // take in the reply before the test looks at it.
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(const Json& list) {
        open();
        answer(reply(list));
    }
    Params lastSent() const {
        Params params;
        // Needs at least one request, since the index is the count less one. The two keys left out
        // are not compared, so a test can match the remaining parameters exactly.
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }

    // There is one row to a section. A row out of view has no cell, so the list is scrolled to it
    // without animation and asked again; calling this can therefore move the list. The result is
    // null when there is still no cell.
    std::shared_ptr<ReceivingMoneyCell> cell(int section) {
        auto list = screen->listView;
        list->layoutIfNeeded();
        if (!list->cellForRowAtIndexPath({section, 0}))
            list->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<ReceivingMoneyCell>(list->cellForRowAtIndexPath({section, 0}));
    }
    // Title, state and amount of a row.
    Texts rowTexts(int section) {
        auto row = cell(section);
        // A missing cell gives an empty list, so a test that reads .at(1) gets an exception
        // instead of an invalid access.
        if (!row) return {};
        return {row->titleLabel->text(), row->stateLabel->text(), row->moneyLabel->text()};
    }
    // The texts of the open summary panel, top to bottom, the dashes left out.
    Texts panelTexts() const {
        Texts texts;
        auto panel = screen->listView->foldContentView();
        if (!panel) return texts;
        for (const auto& view : panel->subviews()) {
            const std::string text = kit::testing::Driver::textOf(*view);
            // The panel starts with a line of dashes, which carries no data; searching for three
            // dashes in a row drops it and keeps the labelled lines.
            if (text.find("---") == std::string::npos) texts.push_back(text);
        }
        return texts;
    }
    // The titles of the open menu's buttons with their frames' y, top to bottom.
    std::vector<std::pair<std::string, double>> menuButtons() const {
        std::vector<std::pair<std::string, double>> buttons;
        // Call this with a menu built, because backview is followed unchecked. The y values are
        // relative to the menu box, not to the list.
        for (const auto& view : screen->backview->subviews()) {
            buttons.emplace_back(kit::testing::Driver::textOf(*view), view->frame().y());
        }
        return buttons;
    }
    // Having a backview is not enough: it must also be inside the list, so a box that has been
    // taken out counts as closed.
    bool menuShows() const { return screen->backview && screen->backview->superview() == screen->listView; }
    // Goes through cell(), so a row out of view is scrolled in before the tap. The section must
    // exist, since the cell is used unchecked.
    [[nodiscard]] bool tapExpand(int section) { return driver.tap(cell(section)->expandBtn); }
    std::shared_ptr<kit::ViewController> top() const { return navigation->topViewController(); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const { return kit::RefreshHeader::of(*screen->listView)->isRefreshing(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<CollectionViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- Loading and rows

TEST_F(CollectionTest, OpeningAsksTheFirstPageForTheUserAndShowsWhatIsStillToCome) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), CollectionViewController::kTitle);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(lastSent(), (Params{{"OPT", "42"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));

    // 1000 less 250.5 to the cent; a large amount keeps its cents too (single
    // precision would lose them).
    Json list = rowsOfStates({0, 0});
    // Text and number are mixed on purpose of the case: "20000000.15" less 0.1 must give
    // 20000000.05. At this size neighbouring single-precision values lie 2 apart.
    list[1]["receiving_amount"] = "20000000.15";
    list[1]["has_received_amount"] = 0.1;
    answer(reply(list, 2));
    EXPECT_EQ(screen->total, 2);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_EQ(rowTexts(0), (Texts{"车贷0", "正常", "￥749.50"}));
    EXPECT_EQ(rowTexts(1), (Texts{"车贷1", "正常", "￥20000000.05"}));

    // The next page is page 2 (the list has no pull-up footer, so no control
    // sends this: called directly).
    EXPECT_EQ(screen->cursor.pagesRead(), 1);
    screen->footerRereshing();
    // One page has been read, so page 2 is asked for. This request is never answered; the
    // fixture's destructor abandons it.
    EXPECT_EQ(lastSent().at("currPage"), "2");
}

TEST_F(CollectionTest, EachTransferStateHasItsBadgeAndAnUnknownOneNone) {
    // The fourth state, 2, stands for any value without a badge and must give an empty label.
    openWith(rowsOfStates({0, 1, -1, 2}));
    const std::vector<std::string> expected{"正常", "转让中", "已转让出", ""};
    for (int section = 0; section < 4; ++section)
        EXPECT_EQ(rowTexts(section).at(1), expected[section]) << section;
}

TEST_F(CollectionTest, ARowReusedForAnotherStateShowsOnlyItsOwn) {
    Json list = rowsOfStates({0, 1});
    list[0]["receiving_amount"] = 1000.50;
    list[0]["has_received_amount"] = 200.25;
    openWith(list);
    // The cell objects are kept so that the test can prove later that the same ones were used
    // again.
    const auto first = cell(0);
    const auto second = cell(1);
    EXPECT_EQ(rowTexts(0), (Texts{"车贷0", "正常", "￥800.25"}));

    // The same rows come back for records of states 2 and -1.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(reply(rowsOfStates({2, -1})));
    // Were these new cells, the checks below would prove nothing about reuse. Section 0 goes from
    // "正常" to a state without a badge, so a label that was not cleared would still show the old
    // text.
    ASSERT_EQ(cell(0), first);
    ASSERT_EQ(cell(1), second);
    EXPECT_EQ(rowTexts(0).at(1), "");
    EXPECT_EQ(rowTexts(1).at(1), "已转让出");
}

TEST_F(CollectionTest, ARefreshReplacesTheRowsAndAnEmptyListEmptiesThem) {
    openWith(rowsOfStates({0, 1, 0}));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), 2u);
    // One row replaces three, so rows that were appended instead of replaced would show as four
    // sections.
    answer(reply(rowsOfStates({1})));
    EXPECT_EQ(screen->listView->numberOfSections(), 1);
    EXPECT_EQ(rowTexts(0).at(1), "转让中");
    EXPECT_FALSE(refreshing());

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(reply(Json::array(), 0));
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
}

TEST_F(CollectionTest, BadRepliesNeverCrashAndReadAsEmpty) {
    struct Case {
        const char* what;
        Json body;
        int sections;
        std::int64_t total;
    };
    // Rows and total are read independently. A list that is null or an object gives no rows but
    // keeps total 3, and a total that is missing or not numeric reads as 0 while a valid row still
    // shows. Entries that are not objects are skipped, yet an empty object counts as a row, and
    // "4" as text reads as 4. The keyless row comes last because the checks after the loop use it.
    const std::vector<Case> cases{
        {"list null", {{"error", "-1"}, {"totalNum", 3}, {"list", nullptr}}, 0, 3},
        {"list an object", {{"error", -1}, {"totalNum", 3}, {"list", collection(0, 0)}}, 0, 3},
        {"totalNum text", {{"error", "-1"}, {"totalNum", "七"}, {"list", rowsOfStates({0})}}, 1, 0},
        {"totalNum missing", {{"error", "-1"}, {"list", Json::array({"x", 5, nullptr})}}, 0, 0},
        {"a row without keys",
         {{"error", "-1"}, {"totalNum", "4"}, {"list", Json::array({Json::object()})}},
         1,
         4},
    };
    open();
    for (const auto& c : cases) {
        ASSERT_TRUE(driver.pullToRefresh(screen->listView)) << c.what;
        answer(c.body);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections) << c.what;
        EXPECT_EQ(screen->total, c.total) << c.what;
    }
    // The row without keys: no title, state 0, nothing to receive; its panel reads as empty.
    EXPECT_EQ(rowTexts(0), (Texts{"", "正常", "￥0.00"}));
    // In the bill line the missing number of paid periods reads as empty text and the missing
    // period as 0, which gives "/0".
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    EXPECT_EQ(panelTexts(), (Texts{"本息合计应收: ￥0.00", "已收金额: ￥0.00", "剩余应收: ￥0.00",
                                   "账单情况: /0", "逾期未还账单:"}));
}

// ---- Failures

TEST_F(CollectionTest, FailuresKeepTheRows) {
    openWith(rowsOfStates({0, 1}));

    // Refused: the message, the rows stay.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer({{"error", "1"}, {"msg", "系统繁忙"}, {"list", Json::array()}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_FALSE(refreshing());
    // Ten seconds let the refusal's banner go away. Otherwise the empty text expected after the
    // transport failure could not be told from the old message.
    advance(10);

    // A transport failure: the indicator stops, nothing shows.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);

    // No network: nothing sent, the banner.
    kit::Reachability::setNetworkAvailable(false);
    // Taken before the pull, so that an unchanged count proves the network check came ahead of any
    // sending.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
}

TEST_F(CollectionTest, WithoutAUserThePromptAndNothingSent) {
    // Logging out has to come before open(), since opening is what starts the first load.
    logOut();
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    // Signed out after the first load: a pull stops at once and the rows stay.
    logIn();
    // This pull sends the first request of the test, as opening without a user sent none. That is
    // why the count is still 1 after the signed-out pull below.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(reply(rowsOfStates({0})));
    logOut();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(driver.topAlert()->title, ReLogin::kTitle);
    EXPECT_EQ(screen->listView->numberOfSections(), 1);
}

// ---- Summary panel

TEST_F(CollectionTest, ARowFoldsOpenItsSummaryWithTheBillLine) {
    // The bill line reads paid periods over all periods. Row 0 gives 3/12. In rows 1 and 2 a
    // period_unit of 1 or a true is_sec_bid puts 1 in place of the 12, giving 0/1 and 3/1. Row 3
    // has its amounts as text: 1200.5 less 200 is 1000.50.
    Json list = rowsOfStates({0, 0, 0, 0});
    list[1]["period_unit"] = 1;
    list[1]["has_payback_period"] = 0;
    list[2]["is_sec_bid"] = true;
    list[3]["receiving_amount"] = "1200.5";
    list[3]["has_received_amount"] = "200";
    list[3]["overdue_payback_period"] = 2;
    openWith(list);

    struct Case {
        int section;
        Texts lines;
    };
    const std::vector<Case> cases{
        {0,
         {"本息合计应收: ￥1000.00", "已收金额: ￥250.50", "剩余应收: ￥749.50", "账单情况: 3/12",
          "逾期未还账单:1"}},
        {1,
         {"本息合计应收: ￥1000.00", "已收金额: ￥250.50", "剩余应收: ￥749.50", "账单情况: 0/1",
          "逾期未还账单:1"}},
        {2,
         {"本息合计应收: ￥1000.00", "已收金额: ￥250.50", "剩余应收: ￥749.50", "账单情况: 3/1",
          "逾期未还账单:1"}},
        {3,
         {"本息合计应收: ￥1200.50", "已收金额: ￥200.00", "剩余应收: ￥1000.50", "账单情况: 3/12",
          "逾期未还账单:2"}},
    };
    for (const auto& c : cases) {
        // A touch outside the open fold only closes it.
        if (screen->listView->isFoldOpen()) {
            ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
        }
        // Gives a fold that was just closed time to finish before the next row is tapped.
        advance(1);
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, c.section)) << c.section;
        EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{c.section, 0}));
        EXPECT_EQ(panelTexts(), c.lines) << c.section;
        // Opening a fold also records the row's bid as text, so section 2 gives "702".
        EXPECT_EQ(screen->borrowID, std::to_string(700 + c.section));
    }
    // The panel of the last case, section 3, is still open here; its first subview is the dash
    // line that panelTexts() leaves out.
    auto panel = screen->listView->foldContentView();
    EXPECT_EQ(panel->frame().height(), CollectionViewController::kPanelHeight);
    EXPECT_EQ(kit::testing::Driver::textOf(*panel->subviews().front()), std::string(168, '-'));
    // The list stays still while the fold moves, and scrolls again once it has closed.
    EXPECT_FALSE(screen->listView->scrollEnabled);
    screen->listView->closeFold(false);
    // Scrolling is given back once the closing is done, so the queued work has to run before the
    // flag is read.
    drain();
    EXPECT_TRUE(screen->listView->scrollEnabled);
}

TEST_F(CollectionTest, TheMoreButtonOpensItsOwnRowsPanelAndThePanelOpensTheBid) {
    openWith(rowsOfStates({0, 1, 0}));
    // The middle of three rows is used, so that a panel opened for the first or last row would
    // show up as bid 700 or 702.
    ASSERT_TRUE(driver.tap(cell(1)->moreBtn));
    EXPECT_EQ(cell(1)->moreBtn->tag, 11112);
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{1, 0}));
    EXPECT_EQ(screen->borrowID, "701");
    advance(1);

    // The whole panel takes the tap. The pushed screen must get the bid of the open fold, which
    // the tap itself does not name.
    ASSERT_TRUE(driver.tap(screen->listView->foldContentView()));
    drain();
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "701");
    EXPECT_EQ(detail->stateNum, 5);
}

// ---- Expand menu

TEST_F(CollectionTest, ANormalRowsMenuOffersTransferAboveBlackListAndASecondTapClosesIt) {
    openWith(rowsOfStates({0, 0, 0}));
    auto expand = cell(2)->expandBtn;
    EXPECT_EQ(expand->frame(), kit::Rect(375 - 60, 17.5, 60, 30));
    ASSERT_TRUE(tapExpand(2));
    ASSERT_TRUE(menuShows());
    EXPECT_EQ(menuButtons(), (std::vector<std::pair<std::string, double>>{{"转让", 0}, {"黑名单", 30}}));
    // The box's top is 49.5 plus 69 for each section above, so section 2 gives 187.5. Its left
    // edge, 315, is the width 375 less 60, in line with the expand button.
    EXPECT_EQ(screen->backview->frame(), kit::Rect(315, 49.5 + 69 * 2, 60, 59));
    EXPECT_EQ(screen->backview->backgroundColor, kit::Color::whiteColor());
    EXPECT_TRUE(expand->isSelected());
    EXPECT_EQ(expand->currentImage()->name(), CollectionViewController::kExpandSelectedImage);
    // While the menu is open the flag is false, which makes the second tap close it; closing sets
    // the flag back to true.
    EXPECT_FALSE(CollectionViewController::nextTapOpens);

    ASSERT_TRUE(tapExpand(2));
    EXPECT_FALSE(menuShows());
    EXPECT_FALSE(expand->isSelected());
    EXPECT_TRUE(CollectionViewController::nextTapOpens);
}

TEST_F(CollectionTest, ExpandSequencesAcrossRows) {
    openWith(rowsOfStates({1, 0, 2, 0}));

    // A row being transferred: "黑名单" only, its button stays unselected; the
    // next tap anywhere only closes it; the one after opens that row's menu.
    ASSERT_TRUE(tapExpand(0));
    EXPECT_EQ(menuButtons(), (std::vector<std::pair<std::string, double>>{{"黑名单", 0}}));
    // With one button the box is 30 high, against 59 for the two buttons of a normal row.
    EXPECT_EQ(screen->backview->frame(), kit::Rect(315, 49.5, 60, 30));
    EXPECT_FALSE(cell(0)->expandBtn->isSelected());
    // The tap on row 1 is used up by closing row 0's menu, so a second tap is needed to open row
    // 1's own.
    ASSERT_TRUE(tapExpand(1));
    EXPECT_FALSE(menuShows());
    ASSERT_TRUE(tapExpand(1));
    ASSERT_TRUE(menuShows());
    EXPECT_EQ(screen->backview->frame().y(), 49.5 + 69);
    EXPECT_TRUE(cell(1)->expandBtn->isSelected());

    // The open menu lies over the next row's expand button.
    EXPECT_FALSE(driver.canTouch(*cell(2)->expandBtn));

    // A normal row's menu open, another normal row's tap moves it there at once.
    ASSERT_TRUE(tapExpand(3));
    ASSERT_TRUE(menuShows());
    EXPECT_EQ(screen->backview->frame().y(), 49.5 + 69 * 3);
    EXPECT_FALSE(cell(1)->expandBtn->isSelected());
    EXPECT_TRUE(cell(3)->expandBtn->isSelected());
    ASSERT_TRUE(tapExpand(3));
    EXPECT_FALSE(menuShows());

    // An unknown state: an empty white box.
    ASSERT_TRUE(tapExpand(2));
    ASSERT_TRUE(menuShows());
    EXPECT_TRUE(screen->backview->subviews().empty());
    // Without any button the box keeps the two-button height of 59.
    EXPECT_EQ(screen->backview->frame(), kit::Rect(315, 49.5 + 69 * 2, 60, 59));
}

TEST_F(CollectionTest, TheMenuLiesOverTheRowsAndScrollsWithThem) {
    Json list = Json::array();
    for (int i = 0; i < 12; ++i) list.push_back(collection(i, 0));
    openWith(list);
    ASSERT_TRUE(tapExpand(8));
    ASSERT_TRUE(menuShows());
    // Gives a view's position among the list's subviews. A later subview lies above an earlier
    // one, so the menu must have a higher index than each visible row.
    const auto indexOf = [&](const kit::View* view) {
        const auto& views = screen->listView->subviews();
        return std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; }) -
               views.begin();
    };
    for (const auto& row : screen->listView->visibleCells())
        EXPECT_LT(indexOf(row.get()), indexOf(screen->backview.get()));

    // Rows that come in by scrolling stay beneath it; it moves with them.
    const double before = screen->backview->convertPoint({0, 0}, nullptr).y;
    screen->listView->setContentOffset({0, screen->listView->contentOffset().y + 100});
    EXPECT_DOUBLE_EQ(screen->backview->convertPoint({0, 0}, nullptr).y, before - 100);
    // The tap comes after scrolling, so it also shows that the menu still takes touches and still
    // belongs to row 8, whose bid is 708.
    ASSERT_TRUE(driver.tapButton("黑名单"));
    drain();
    auto blackList = std::dynamic_pointer_cast<JoinBlackListViewController>(top());
    ASSERT_NE(blackList, nullptr);
    EXPECT_EQ(blackList->bidId, 708);
    EXPECT_EQ(blackList->bidName, "borrower8");

    // Leaving put the menu away and readied the next tap to open one.
    EXPECT_FALSE(menuShows());
    EXPECT_FALSE(cell(8)->expandBtn->isSelected());
    EXPECT_TRUE(CollectionViewController::nextTapOpens);
}

TEST_F(CollectionTest, TransferOpensWithTheInvestmentAndTheAmountStillToCome) {
    // The row to transfer is the second one, so its ids, 901 for the investment and 701 for the
    // bid, differ from those of row 0.
    openWith(rowsOfStates({1, 0}));
    ASSERT_TRUE(tapExpand(1));
    ASSERT_TRUE(driver.tapButton("转让"));
    drain();
    auto transfer = std::dynamic_pointer_cast<FinanceTransferViewController>(top());
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->investId, 901);
    // The amount is handed over as finished text, sign and cents included: 1000 less 250.5.
    EXPECT_EQ(transfer->bidAmount, "￥749.50");
    EXPECT_EQ(transfer->borrowID, "701");
    // Pushing cancelled the request in flight, if any, and the menu went.
    EXPECT_FALSE(menuShows());

    // An accepted transfer reloads the list behind it.
    const std::size_t sent = transport->count();
    // Posted by hand in place of a real transfer. The list lies beneath the pushed screen at this
    // moment and must still react; the request is expected at once, without a drain.
    kit::NotificationCenter::defaultCenter().post(CollectionViewController::kFinanceSuccess, transfer);
    ASSERT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(lastSent().at("OPT"), "42");
    answer(reply(rowsOfStates({-1})));
    EXPECT_EQ(screen->listView->numberOfSections(), 1);
    // The row is read from the screen's data, since the list is covered by the transfer screen.
    EXPECT_EQ(screen->dataArrays.at(0).transferStatus, -1);
}

TEST_F(CollectionTest, BackDismissesTheContainer) {
    openWith(rowsOfStates({0}));
    ASSERT_EQ(opener->presentedViewController(), navigation);
    // The list is the root of its container, so there is nothing to pop: the back button has to
    // dismiss the whole container, and `opener` ends up presenting nothing.
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    drain();
    advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace collection_view_controller_test
}  // namespace mw

/*
 * Drives the list of finished loans from the outside, with a test transport in place of a server.
 * A test presents the screen, answers the request that went out with a JSON body, then checks
 * rows, fold panel, banner and further requests. The fixture sets up a logged-in user, a GMT+8
 * device and a window before a test body runs. open() has to come before answer(), cell() and
 * arrow(), since it creates the screen and makes it send its first request. Requests are numbered
 * from zero in the order sent, so a test can answer two out of order.
 */
#include "account/completed_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/completed_financial_cell.h"
#include "account/financial_complete.h"
#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace completed_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2015-01-01 00:00:00.000 in GMT+8.
constexpr double kNewYear2015Gmt8 = 1420041600000.0;

// The amount is a Json, not a number, so that a test can send it as text too, such as "50000.10".
// The other values are fixed; a test that needs a different one overwrites or erases the key in
// the returned row.
Json completed(const std::string& title, int bidId, const Json& bidAmount) {
    return {{"title", title},
            {"bid_id", bidId},
            {"invest_amount", 5000},
            {"bid_amount", bidAmount},
            {"has_received_amount", 5600.5},
            {"apr", 12},
            {"receiving_amount", 5600.5},
            {"overdue_payback_period", 0},
            {"last_repay_time", {{"time", kNewYear2015Gmt8}}}};
}

// The error code "-1" marks a reply the screen accepts and draws. With "-8" the same screen shows
// the message in a banner and leaves its rows alone.
Json rows(const Json& list) {
    return {{"error", "-1"}, {"msg", ""}, {"list", list}};
}

// Two records, "标1" and "标2".
Json twoRows() {
    // The two bid ids differ so that borrowID tells which row a tap reached.
    return rows(Json::array({completed("标1", 2011, 50000), completed("标2", 2021, 800)}));
}

// The members at the end are initialised before the constructor body runs, so app, window and
// opener exist when it uses them. navigation and screen stay null until open().
class CompletedTest : public testing::NetTestCase {
  protected:
    CompletedTest() {
        // The application object is shared by the whole process, so it is reset both before and
        // after a test; otherwise a delegate or window would carry over into the next one.
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~CompletedTest() override {
        // The banner is shared too, and some tests end with one still showing.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        // This id comes back as the "id" parameter of the list request, where the first test looks
        // for it.
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    // A fresh delegate has no userInfo, which is what being logged out means here. The fixture's
    // own app keeps its user and is merely no longer the current delegate.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    // As it is meant to show: presented in a navigation container of its own.
    void open() {
        // Builds a new screen and container at every call, so a test may open the screen
        // repeatedly. It must dismiss the previous one first, because the same opener presents
        // them all. After drain() the first request has been sent.
        screen = kit::make<CompletedViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    void answer(const Json& reply) {
        // Goes to the newest request. With two requests out, a test has to name the one it means
        // with transport->respond(index, ...).
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    std::shared_ptr<CompletedFinancialCell> cell(int section) {
        // The layout is forced first so that a reload still waiting is in place before the cell is
        // asked for. A record is a section of its own with a single row, hence row 0. The cast
        // gives null when there is no cell or it is of another class.
        screen->listView->layoutIfNeeded();
        return std::dynamic_pointer_cast<CompletedFinancialCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    std::shared_ptr<kit::Button> arrow(int section) {
        // The arrow's tag is the section plus one, so the arrow of section 1 has tag 2. The cell
        // is used unchecked, so the section must exist and be on screen.
        return std::dynamic_pointer_cast<kit::Button>(cell(section)->viewWithTag(section + 1));
    }
    // The panel's texts, top to bottom, the dashed rule left out.
    std::vector<std::string> panelLines() const {
        std::vector<std::string> lines;
        auto panel = screen->listView->foldContentView();
        // A closed fold has no content view and gives an empty list.
        if (!panel) return lines;
        for (const auto& view : panel->subviews()) {
            auto label = std::dynamic_pointer_cast<kit::Label>(view);
            // find() returns 0 just for a text that begins with three hyphens, which is the rule.
            // A text without them gives npos, which is also not 0, and is kept.
            if (label && label->text().find("---") != 0) lines.push_back(label->text());
        }
        return lines;
    }
    bool refreshing() const {
        auto header = kit::RefreshHeader::of(*screen->listView);
        return header && header->isRefreshing();
    }

    // Days are shown in the device's time zone, so the zone is fixed here to keep the expected
    // texts the same on every machine. The repayment day test puts another zone over it for a
    // round at a time.
    kit::ScopedDeviceTimeZone gmt8{kit::TimeZone::gmt8()};
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<CompletedViewController> screen;
    kit::testing::Driver driver;
};

// The record case in a GMT+8 device zone: the row, the panel and the bid it opens.
TEST_F(CompletedTest, ARowShowsTheLoanAndItsPanelTheSummaryAndOpensTheBid) {
    open();
    // Presenting the screen is enough to send the first page request; no gesture is needed.
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("44"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("10086"));
    EXPECT_EQ(sent.parameter("currPage"), Text("1"));
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "已完成的理财标");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::whiteColor());

    answer(twoRows());
    // Two records give two sections of one row each. The 2 point header is therefore the gap
    // between neighbouring records.
    ASSERT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_EQ(screen->listView->numberOfRowsInSection(1), 1);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 65);
    EXPECT_EQ(screen->listView->rectForHeaderInSection(1).height(), 2);

    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    // The identifier contains the section number, so a cell whose arrow is tagged for one section
    // is not reused for another.
    EXPECT_EQ(first->reuseIdentifier(), "cellid0");
    EXPECT_EQ(cell(1)->reuseIdentifier(), "cellid1");
    EXPECT_EQ(first->titleLabel->text(), "标1");
    // The row shows bid_amount, 50000, and not invest_amount, which is 5000. It has no decimals
    // here, while the panel prints the same amount as 50000.00.
    EXPECT_EQ(first->moneyLabel->text(), "￥50000");
    EXPECT_EQ(first->stateImg->image->name(), "state_finish");
    EXPECT_EQ(first->typeImg->image->name(), "state_cast");
    EXPECT_EQ(first->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(cell(1)->moneyLabel->text(), "￥800");

    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    // The tap leaves no row selected. What remains of it is borrowID, the bid number 2011 kept as
    // text, and the open fold.
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow());
    EXPECT_EQ(screen->borrowID, "2011");
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->listView->foldContentView()->frame().size,
              (kit::Size{screen->view()->bounds().width(), 135}));
    // Traced from completed(): bid_amount 50000 becomes 50000.00, apr 12 becomes 12%, 5600.5
    // becomes 5600.50, and the last repayment gives 01/01 as month and day.
    EXPECT_EQ(panelLines(),
              (std::vector<std::string>{"借款金额: ￥50000.00", "年利率: 12%", "本息合计应收: ￥5600.50",
                                        "成功收款时间: 01/01", "逾期账单: 0"}));

    // The panel opens the bid's detail as a completed investment.
    ASSERT_TRUE(driver.tap(screen->listView->foldContentView()));
    // Lets the push finish, so that the detail is the top screen of the same navigation container.
    driver.advance(1);
    auto detail = std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2011");
    EXPECT_EQ(detail->stateNum, CompletedViewController::kDetailState);
}

// The day of the last repayment in the panel a row unfolds; without one the
// line shows no day at all.
TEST_F(CompletedTest, TheLastRepaymentDayFollowsTheDeviceZoneAndAMissingOneShowsNothing) {
    struct Case {
        const char* name;
        kit::TimeZone zone;
        Json lastRepayTime;  // discarded: the key is missing
        const char* shown;
    };
    // The base value is 2014-12-31 16:00 in GMT, which is midnight of 1 January in GMT+8. One
    // millisecond less is still 31 December there, and a GMT device shows 12/31 for the unchanged
    // value. The remaining cases hold a readable time sent as text, or no readable time at all.
    const Case cases[] = {
        {"first millisecond of the year in GMT+8",
         kit::TimeZone::gmt8(),
         {{"time", kNewYear2015Gmt8}},
         "01/01"},
        {"the one before", kit::TimeZone::gmt8(), {{"time", kNewYear2015Gmt8 - 1}}, "12/31"},
        {"the same moment in GMT", kit::TimeZone::fixed(0), {{"time", kNewYear2015Gmt8}}, "12/31"},
        {"milliseconds as text", kit::TimeZone::gmt8(), {{"time", "1420041600000"}}, "01/01"},
        {"null", kit::TimeZone::gmt8(), nullptr, ""},
        {"missing", kit::TimeZone::gmt8(), Json(Json::value_t::discarded), ""},
        {"not an object", kit::TimeZone::gmt8(), "2015-01-01", ""},
        // An object without a readable time names no day (not 1 January 1970).
        {"an object without time", kit::TimeZone::gmt8(), Json::object(), ""},
        {"time null", kit::TimeZone::gmt8(), {{"time", nullptr}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lasts to the end of the round, so it covers both the reading of the reply and the
        // building of the panel.
        kit::ScopedDeviceTimeZone zone(c.zone);
        Json row = completed("标", 2011, 50000);
        // A discarded value is a marker inside this test and is never sent. It separates a missing
        // key from a key holding null, which is a case of its own.
        if (c.lastRepayTime.is_discarded()) {
            row.erase("last_repay_time");
        } else {
            row["last_repay_time"] = c.lastRepayTime;
        }
        open();
        answer(rows(Json::array({row})));
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
        const auto panel = screen->listView->foldContentView();
        ASSERT_NE(panel, nullptr);
        // Subview 0 is the dashed rule and the text lines follow it, so index 4 is the fourth
        // line, the last repayment.
        const auto label = std::dynamic_pointer_cast<kit::Label>(panel->subviews().at(4));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::string("成功收款时间: ") + c.shown);
        // Checked in every case: a line without a day keeps its place and size, so the panel does
        // not close up around it.
        EXPECT_EQ(label->frame(), kit::Rect(10, 83, screen->view()->bounds().width(), 20));
        // Frees the opener, so that open() can present a new screen in the next round.
        opener->dismissViewController(false);
        drain();
    }
}

TEST_F(CompletedTest, TheRecordReadsItsMembersInDoublePrecisionAndOddOnesAsZero) {
    Json row = completed("标", 2011, "50000.10");
    row["has_received_amount"] = "1000.10";
    row["receiving_amount"] = 1250.6;
    const FinancialComplete record = FinancialComplete::fromRow(Json(row));
    // The comparison is exact on purpose. Held as a float, 50000.10 would become 50000.1015625 and
    // fail here.
    EXPECT_EQ(record.bidAmount, 50000.10);
    EXPECT_EQ(record.investAmount, 5000);
    EXPECT_EQ(record.bidId, 2011);
    // What remains is the receivable less what was received, about 250.5. The expected value is
    // computed by the same subtraction, so both sides round alike.
    EXPECT_EQ(record.remainingAmount, 1250.6 - 1000.10);
    EXPECT_EQ(record.totalNum, 0);

    // One wrong kind per member: null for a text, a word for the bid number, an array and an
    // object for numbers. The text reads as empty and the numbers as 0, and nothing throws. The
    // time key is absent, which leaves repaymentTime empty.
    const FinancialComplete odd = FinancialComplete::fromRow(
        Json({{"title", nullptr}, {"bid_id", "x"}, {"apr", Json::array()}, {"bid_amount", {{"a", 1}}}}));
    EXPECT_EQ(odd.title, "");
    EXPECT_EQ(odd.bidId, 0);
    EXPECT_EQ(odd.apr, 0);
    EXPECT_EQ(odd.bidAmount, 0);
    EXPECT_FALSE(odd.repaymentTime);
    // The panel is built from a record and a width alone, with no screen open, so the zero record
    // can be shown directly.
    const auto panel = CompletedViewController::summaryPanel(odd, 320);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(panel->subviews().at(1))->text(), "借款金额: ￥0.00");
    // The rule along the top: 168 hyphens, wider than the panel.
    auto rule = std::dynamic_pointer_cast<kit::Label>(panel->subviews().at(0));
    EXPECT_EQ(rule->text(), std::string(168, '-'));
    EXPECT_EQ(rule->frame(), kit::Rect(0, 1, 420, 2));
}

// The arrow is set selected before the fold opens; the open action flips it.
TEST_F(CompletedTest, TheArrowAndScrollingFollowTheFold) {
    open();
    answer(twoRows());
    auto button = arrow(1);
    ASSERT_NE(button, nullptr);
    // The arrow ends 5 points short of the right edge: on a view 375 wide it runs from 345 to 370.
    EXPECT_EQ(button->frame(), kit::Rect(screen->view()->bounds().width() - 30, 25, 25, 25));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "expan_down_btn");
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected)->name(), "expand_up_btn");
    EXPECT_FALSE(button->isSelected());

    // tapRow takes the row before the section, the reverse of the index paths used by cell(). This
    // is row 0 of section 1, hence bid 2021.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    EXPECT_EQ(screen->borrowID, "2021");
    EXPECT_TRUE(button->isSelected());
    EXPECT_FALSE(screen->listView->scrollEnabled);
    // At the end of this time the fold counts as open and the arrow goes from selected back to
    // unselected. Scrolling stays off until the fold has closed.
    driver.advance(kit::FoldingTableView::kFoldDuration);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(screen->listView->scrollEnabled);

    // Closed: scrolling comes back; the arrow stays as the open action left it.
    ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
    driver.advance(kit::FoldingTableView::kFoldDuration);
    EXPECT_FALSE(screen->listView->isFoldOpen());
    EXPECT_TRUE(screen->listView->scrollEnabled);
    EXPECT_FALSE(button->isSelected());
    // The arrow takes no tap of its own.
    EXPECT_TRUE(button->allTargets().empty());
}

// The arrow lies over its row: a finger on it reaches the row, which unfolds
// its panel, as a tap anywhere else on the row does.
TEST_F(CompletedTest, AFingerOnTheArrowUnfoldsItsRow) {
    open();
    answer(twoRows());
    auto button = arrow(1);
    ASSERT_NE(button, nullptr);
    // Frames must be final before the arrow's position is converted to window coordinates.
    window->layoutIfNeeded();
    const kit::Rect shown = button->convertRect(button->bounds(), nullptr);
    // Asks the window which view a finger at the arrow's centre would meet. The arrow is drawn
    // there but must not be the answer, or the tap would end at a button that has no action.
    const auto met = window->hitTest({shown.midX(), shown.midY()});
    ASSERT_NE(met, nullptr);
    EXPECT_NE(met, button);
    ASSERT_TRUE(driver.tap(met));
    EXPECT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->borrowID, "2021");
    EXPECT_TRUE(button->isSelected());
}

// A refresh's reply is drawn when it is read, however late: the row a tap
// unfolds shows the record whose bid its panel opens. Before, the rows changed
// at the reply and the table 1.5 s after the send, so a tap in between opened
// bid 7777 under a row that still showed bid 2006.
TEST_F(CompletedTest, ARowTappedAfterARefreshOpensTheBidItShows) {
    struct Case {
        const char* name;
        // How long after the pull-down the reply comes.
        double replyAfter;
    };
    // The delays lie at zero and on both sides of the 1.5 s named above, so a table redrawn by a
    // timer instead of by the reply would show up.
    const Case cases[] = {{"at once", 0}, {"after 1.4 s", 1.4}, {"after 3 s", 3}};
    const Json before = rows(Json::array({completed("供应链应收账款融资", 2006, 1000000)}));
    // The new record goes in front, so the first row changes from bid 2006 to bid 7777. A row and
    // a record list out of step would then disagree about the same index.
    const Json after = rows(
        Json::array({completed("新手体验标", 7777, 5000), completed("供应链应收账款融资", 2006, 1000000)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answer(before);
        ASSERT_EQ(screen->listView->numberOfSections(), 1);
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        EXPECT_TRUE(refreshing());
        driver.advance(c.replyAfter);
        answer(after);
        // Checked with no further time passed: the indicator stops and the table is redrawn
        // together with the reply.
        EXPECT_FALSE(refreshing());
        EXPECT_EQ(screen->listView->numberOfSections(), 2);

        // The first row as it shows when tapped, and the bid its panel opens.
        const std::string shown = cell(0)->titleLabel->text();
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
        ASSERT_TRUE(driver.tap(screen->listView->foldContentView()));
        driver.advance(1);
        auto detail =
            std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(shown, "新手体验标");
        EXPECT_EQ(detail->borrowID, "7777");
        EXPECT_EQ(cell(0)->moneyLabel->text(), "￥5000");
        opener->dismissViewController(false);
        drain();
    }
}

// A panel opened while a refresh is out folds away when the reply redraws
// the rows it stood under.
TEST_F(CompletedTest, ARefreshReplyClosesAPanelOpenedMeanwhile) {
    open();
    answer(twoRows());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The refresh is still unanswered, so the old rows are there to be tapped and section 1 is bid
    // 2021.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    driver.advance(kit::FoldingTableView::kFoldDuration);
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->borrowID, "2021");
    // The reply has a single record, so the section the panel stood under no longer exists.
    answer(rows(Json::array({completed("迟到", 2009, 8000)})));
    EXPECT_FALSE(screen->listView->isFoldOpen());
    ASSERT_EQ(screen->listView->numberOfSections(), 1);
    EXPECT_EQ(cell(0)->titleLabel->text(), "迟到");
    // Scrolling was turned off when the fold opened. It has to come back when a reload closes the
    // fold as well, or the list would stay stuck.
    drain();
    EXPECT_TRUE(screen->listView->scrollEnabled);
}

TEST_F(CompletedTest, ARefreshReplacesTheRowsAndALoadMoreAddsToThem) {
    open();
    answer(twoRows());
    // The list has no pull-up footer, so no control sends this: called directly.
    screen->footerRereshing();
    drain();
    // The load-more asks for page 2, and its one record joins the two already shown.
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
    answer(rows(Json::array({completed("标3", 2009, 8000)})));
    EXPECT_EQ(screen->listView->numberOfSections(), 3);

    // A load-more answered after a refresh sent since: its page belongs to
    // the list the refresh replaced, and adds nothing.
    screen->footerRereshing();
    drain();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // Numbered from zero: 0 is the first page, 1 the answered load-more, 2 the second load-more
    // and 3 the refresh. The refresh goes out although number 2 is still unanswered.
    ASSERT_EQ(transport->count(), 4u);
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    // The newer request is answered first. The late answer to number 2 must then neither add to
    // its single row nor replace it.
    transport->respond(3, 200, "text/plain", rows(Json::array({completed("新1", 2011, 1)})).dump());
    drain();
    transport->respond(2, 200, "text/plain", rows(Json::array({completed("旧3", 2011, 2)})).dump());
    drain();
    driver.advance(1.5);
    ASSERT_EQ(screen->listView->numberOfSections(), 1);
    EXPECT_EQ(screen->dataArrays[0].title, "新1");
    // One page out at a time: a load-more while the refresh is out asks nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The rule works one way: a refresh may overtake a load-more, as above, but a load-more does
    // not start while a refresh is out. The refresh just sent is the fifth request, and the count
    // stays there.
    screen->footerRereshing();
    drain();
    EXPECT_EQ(transport->count(), 5u);
}

TEST_F(CompletedTest, BadRepliesNeverCrashAndReadAsNoRows) {
    struct Case {
        const char* name;
        Json reply;
        std::size_t rows;
    };
    // Two good records followed by a null and a plain text. The odd entries are left out and the
    // good ones stay, so 2 sections are expected.
    Json mixed = twoRows();
    mixed["list"].push_back(nullptr);
    mixed["list"].push_back("标");
    mixed["totalNum"] = "很多";
    Json timeless = rows(Json::array({completed("无时间", 2011, 1)}));
    timeless["list"][0].erase("last_repay_time");
    const Case cases[] = {
        {"list null", {{"error", "-1"}, {"list", nullptr}}, 0},
        {"list an object", {{"error", -1}, {"list", completed("标", 1, 1)}}, 0},
        {"list missing", {{"error", "-1"}}, 0},
        {"rows that are not objects and totalNum text", mixed, 2},
        {"no last repayment", timeless, 1},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.reply);
        EXPECT_EQ(screen->listView->numberOfSections(), static_cast<int>(c.rows));
        // Rows that were drawn are also opened, because the panel reads members, such as the last
        // repayment, that the row does not show.
        if (c.rows > 0) {
            ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
            EXPECT_TRUE(screen->listView->isFoldOpen());
            ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
            driver.advance(kit::FoldingTableView::kFoldDuration);
        }
        // Sends the request that the next round's answer() replies to. The one sent after the last
        // case stays unanswered.
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    }
}

TEST_F(CompletedTest, ARefusalKeepsTheRowsAndFailuresStopTheIndicator) {
    open();
    answer(twoRows());
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The refusal brings an empty list of its own. It must not be taken for the new content, so
    // the two rows stay.
    answer({{"error", "-8"}, {"msg", "查询失败"}, {"list", Json::array()}});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "查询失败");
    driver.advance(1.5);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_FALSE(refreshing());
    // Clears the refusal's message, so that the visibility check below is about the transport
    // failure alone.
    kit::Banner::shared()->dismiss();

    // A transport failure stops the indicator at once and shows nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(refreshing());
    EXPECT_FALSE(driver.banner().visible);
    driver.advance(1.5);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);

    // Counted before the network goes, since the pull must stop its indicator and show the message
    // without sending anything.
    const auto sent = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(CompletedTest, WithoutAUserNothingIsSentAndTheRowsStay) {
    open();
    answer(twoRows());
    // The user is gone after the rows were drawn, so the next pull finds no id to send. It asks
    // for a new login, stops the indicator and leaves the rows.
    logOut();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    drain();
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_FALSE(refreshing());
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
}

TEST_F(CompletedTest, BackDismissesAndALoadInFlightShowsNothing) {
    open();
    auto items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    auto back = screen->navigationItem()->leftBarButtonItem();
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
    ASSERT_TRUE(driver.tap(items[0]));
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    // Request 0 is the first page, still unanswered when the screen is dismissed.
    EXPECT_TRUE(transport->wasCancelled(0));
    // The reply is delivered although the request was cancelled. The fixture still holds the
    // screen, so a handler that was not cut off could raise a banner here.
    answer({{"error", "-8"}, {"msg", "查询失败"}});
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(screen->dataArrays.empty());
}

}  // namespace
}  // namespace completed_view_controller_test
}  // namespace mw

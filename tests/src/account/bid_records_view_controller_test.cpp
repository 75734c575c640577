/*
 * Runs the bid-records screen against a scripted transport and checks how tenders become rows, how
 * paging moves and what failures leave behind. open() presents the screen, which asks for page 1,
 * and answer() replies to the newest request and drains before the test looks. Pull-ups and
 * pull-downs come from driver, and each sends a page request that the test reads back with
 * lastSent(). The device zone is fixed for the whole fixture because the rows show a date, and the
 * shared application is reset around each test.
 */
#include "account/bid_records_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/bid_records_cell.h"
#include "app/app_delegate.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace bid_records_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// 15 July 2015, 10:00 at GMT+0800.
constexpr long long kJuly15 = 1436925600000;

// A tender on bid 2000 + index, of the given transfer state.
Json tender(int index, int status, const Json& amount = "5000.00") {
    // The bid number is text and the time sits in an object of its own, so tender(1, 0) gives bid
    // "2001" titled "借款1". The amount is Json because it may come as text or as a number.
    return {{"invest_amount", amount},
            {"time", {{"time", kJuly15}}},
            {"transfer_status", status},
            {"bid_id", std::to_string(2000 + index)},
            {"title", "借款" + std::to_string(index)}};
}

// first shifts the numbering so that pages can be told apart: tenders({1}, 10) is a single tender
// on bid 2010.
Json tenders(const std::vector<int>& states, int first = 0) {
    Json list = Json::array();
    for (std::size_t i = 0; i < states.size(); ++i)
        list.push_back(tender(first + static_cast<int>(i), states[i]));
    return list;
}

// totalNum is Json so it can be given in another type. Its default of 30 is larger than any list
// used here.
Json reply(const Json& list, const Json& totalNum = 30) {
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", totalNum}, {"list", list}};
}

class BidRecordsTest : public testing::NetTestCase {
  protected:
    // The zone is set in the initializer list, before the other members are built. kJuly15 then
    // shows as 07-15 on any machine.
    BidRecordsTest() : zone_(kit::TimeZone::gmt8()) {
        kit::Application::shared().reset();
        logIn();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    // Waiting requests are abandoned before the shared application is reset, so that none is left
    // to report back afterwards.
    ~BidRecordsTest() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    void logOut() { app->userInfo = nullptr; }

    // On return the request for page 1 is waiting; tests about a missing user or network rely on
    // being able to look before any answer.
    void open() {
        screen = kit::make<BidRecordsViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    // Answers the newest request, so a test that starts another one first leaves the older one
    // waiting.
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(const Json& list) {
        open();
        answer(reply(list));
    }
    // At least one request must have been sent, because count() - 1 wraps round at zero. "_t" and
    // "_s" are left out so that the rest can be compared exactly.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // A table keeps cells just for the rows in view, so a missing one is scrolled to without
    // animation and asked for again. The result is null if there is still no cell or it is of
    // another type.
    std::shared_ptr<BidRecordsCell> cell(int section) {
        auto list = screen->listView;
        list->layoutIfNeeded();
        if (!list->cellForRowAtIndexPath({section, 0}))
            list->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<BidRecordsCell>(list->cellForRowAtIndexPath({section, 0}));
    }
    // Amount, date, state and bid number of a row.
    Texts rowTexts(int section) {
        // An empty list stands for a missing row, so a comparison fails cleanly instead of using a
        // null pointer.
        auto row = cell(section);
        if (!row) return {};
        return {row->moneyLabel->text(), row->numLabel->text(), row->stateLabel->text(),
                row->billidLabel->text()};
    }
    // Taken from the screen's data and not from the cells, so rows out of view count too and their
    // order shows how pages were joined.
    std::vector<std::string> bidIds() const {
        std::vector<std::string> ids;
        for (const auto& record : screen->collectionArrays) ids.push_back(record.bidId);
        return ids;
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // Covers both ends of the list, so one check serves pull-downs and pull-ups.
    bool refreshing() const {
        return kit::RefreshHeader::of(*screen->listView)->isRefreshing() ||
               kit::LoadMoreFooter::of(*screen->listView)->isRefreshing();
    }

    kit::ScopedDeviceTimeZone zone_;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BidRecordsViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- Rows

TEST_F(BidRecordsTest, OpeningAsksTheFirstPageAndShowsEachTender) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "我的投标记录");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(lastSent(), (Params{{"OPT", "40"}, {"body", ""}, {"id", "10086"}, {"currPage", "1"}}));

    // The four states cover the three known ones and 2, which has no text. The second amount is
    // replaced by a number to show that 1200.5 stays "￥1200.5" while the text "5000.00" keeps its
    // zeros.
    Json list = tenders({0, 1, -1, 2});
    list[1]["invest_amount"] = 1200.5;
    answer(reply(list, 4));
    EXPECT_EQ(screen->total, 4);
    ASSERT_EQ(screen->listView->numberOfSections(), 4);

    // badge is optional because a row of unknown state must have no background at all, which
    // differs from having a clear or white one.
    struct Case {
        Texts texts;
        std::optional<kit::Color> badge;
    };
    // State 0 is grey, 1 is red, -1 is green, and 2 gets neither text nor colour. The bid numbers
    // 2000 to 2003 follow the index.
    const std::vector<Case> cases{
        {{"￥5000.00", "07-15", "正常", "借款标标号: 2000"}, kit::Color::lightGrayColor()},
        {{"￥1200.5", "07-15", "转让中", "借款标标号: 2001"}, kit::Color::redColor()},
        {{"￥5000.00", "07-15", "已转让出", "借款标标号: 2002"}, ColorTools::colorWithHexString("#18b15f")},
        {{"￥5000.00", "07-15", "", "借款标标号: 2003"}, std::nullopt},
    };
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(rowTexts(section), cases[section].texts);
        EXPECT_EQ(cell(section)->stateLabel->backgroundColor, cases[section].badge);
        EXPECT_EQ(cell(section)->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
}

// A moment just after midnight in the east falls on the day before at GMT, so a date worked out
// with a fixed zone would show here.
TEST_F(BidRecordsTest, TheDateFollowsTheDevicesZone) {
    const kit::ScopedDeviceTimeZone gmt(kit::TimeZone::fixed(0));
    // 15 July 2015, 00:00:00.001 at GMT+0800 is still 14 July at GMT.
    Json list = tenders({0});
    // Ten hours, 36000000 ms, before kJuly15 is midnight at GMT+0800; the extra millisecond puts
    // it just inside 15 July there. At GMT it is 16:00 on the 14th.
    list[0]["time"]["time"] = 1436889600001;
    openWith(list);
    EXPECT_EQ(rowTexts(0).at(1), "07-14");
}

// State 1 comes first because it sets both text and colour, and state 2 follows because it has
// neither; anything left over would be seen.
TEST_F(BidRecordsTest, AReusedRowKeepsNoStateOfTheRowBefore) {
    openWith(tenders({1}));
    const auto before = cell(0);
    ASSERT_EQ(before->stateLabel->text(), "转让中");

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    answer(reply(tenders({2})));
    const auto after = cell(0);
    // The same cell object must come back. With a new cell the two checks below would pass without
    // proving anything about reuse.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->stateLabel->text(), "");
    EXPECT_EQ(after->stateLabel->backgroundColor, std::nullopt);
}

// The order of the subviews is checked as well as their frames, because later ones are drawn over
// earlier ones.
TEST_F(BidRecordsTest, TheCellLaysItsViewsOutInTheRowAndClearOfTheArrow) {
    openWith(tenders({0}));
    const auto row = cell(0);
    const auto& order = row->contentView()->subviews();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], row->moneyLabel);
    EXPECT_EQ(order[1], row->numLabel);
    EXPECT_EQ(order[2], row->stateView);
    // The label comes after stateView, which starts at the same point, so the text is not covered.
    EXPECT_EQ(order[3], row->stateLabel);
    EXPECT_EQ(order[4], row->billidLabel);
    EXPECT_EQ(row->moneyLabel->frame(), kit::Rect(10, 5, 200, 20));
    EXPECT_EQ(row->stateView->frame(), kit::Rect(10, 30, 40, 20));
    EXPECT_EQ(row->stateLabel->frame(), kit::Rect(10, 30, 50, 20));
    // Ends at 295, as it is 115 wide from 180, and the text is set against that edge.
    EXPECT_EQ(row->billidLabel->frame(), kit::Rect(180, 30, 115, 20));
    // The date starts at 260 and stops at the arrow.
    EXPECT_EQ(row->numLabel->frame(), kit::Rect(260, 5, row->contentView()->bounds().width() - 260, 20));
    EXPECT_EQ(row->billidLabel->textAlignment, kit::TextAlignment::Right);
    EXPECT_EQ(row->stateLabel->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(row->stateLabel->textColor, kit::Color::whiteColor());
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 0}).height(), 60);
}

// ---- Paging

TEST_F(BidRecordsTest, PullUpsAddPagesAndAFailedOneAsksTheSamePageAgain) {
    // Stands for page 1 with bids 2000 and 2001; later pages start at 10 and 20 so their bids
    // cannot be confused with these.
    openWith(tenders({0, 0}, 0));

    // A pull-up adds the next page, whatever "totalNum" says.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    // The total of 1 is smaller than the two rows already listed, yet the page must still be
    // added.
    answer(reply(tenders({1}, 10), 1));
    EXPECT_EQ(bidIds(), (std::vector<std::string>{"2000", "2001", "2010"}));
    EXPECT_EQ(screen->cursor.pagesRead(), 2);

    // Each failure is a function so that the loop can send the request first and then make it
    // fail.
    struct Failure {
        const char* what;
        std::function<void()> fail;
    };
    // One request is lost on the way and the other is answered with an error. Paging has to treat
    // both alike.
    const std::vector<Failure> failures{
        {"transport", [&] { transport->failLast(kit::Error::timedOut()); }},
        {"refused",
         [&] {
             transport->respondLast(200, "text/plain", Json{{"error", "1"}, {"msg", "系统繁忙"}}.dump());
         }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        ASSERT_TRUE(driver.loadMore(screen->listView));
        // Page 3 is asked for on both rounds, as the page count moves on only with a good reply.
        // Counting when the request is sent would make the second round ask for page 4 and skip
        // one.
        EXPECT_EQ(lastSent().at("currPage"), "3");
        failure.fail();
        drain();
        EXPECT_FALSE(refreshing());
        // Still 2, so the next pull-up asks for page 3 again.
        EXPECT_EQ(screen->cursor.pagesRead(), 2);
        kit::Banner::shared()->dismiss();
    }
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    answer(reply(tenders({0}, 20)));
    // Four bids in page order: the failed tries added nothing and lost nothing.
    EXPECT_EQ(bidIds(), (std::vector<std::string>{"2000", "2001", "2010", "2020"}));

    // A pull-down starts again from page 1 and replaces the list; a null list empties it.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    answer(reply(tenders({0}, 5)));
    // Only bid 2005 is left, so the reply replaced the three earlier pages and was not added to
    // them.
    EXPECT_EQ(bidIds(), (std::vector<std::string>{"2005"}));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    // The count started over with the pull-down: the next page is 2, not 4.
    EXPECT_EQ(lastSent().at("currPage"), "2");
    answer(reply(Json::array()));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // A null list is a good reply with no rows, so it clears the table where a refusal would have
    // kept it.
    answer(reply(nullptr));
    EXPECT_EQ(screen->listView->numberOfSections(), 0);
}

// ---- Opening a bid

TEST_F(BidRecordsTest, ARowOpensItsBid) {
    // The middle row is opened, so neither a fixed first nor last bid would pass.
    openWith(tenders({0, -1, 2}));
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    drain();
    // The row is deselected, so it is not still marked when the user comes back.
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow());
    const auto detail =
        std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->borrowID, "2001");
    // The tender itself has state -1, but the detail screen is given 0, so the transfer state is
    // not what is passed on.
    EXPECT_EQ(detail->stateNum, 0);
    EXPECT_EQ(detail->titleString, "借款1");
    // The newest request now belongs to the detail screen, which starts loading as it opens.
    EXPECT_EQ(lastSent().at("OPT"), "11");
}

// ---- Failures

TEST_F(BidRecordsTest, FailuresKeepTheRows) {
    openWith(tenders({0, 1}));

    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The refusal carries an empty list on purpose: the error must be looked at first, or the two
    // rows would be wiped.
    answer({{"error", "1"}, {"msg", "系统繁忙"}, {"list", Json::array()}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
    EXPECT_FALSE(refreshing());
    kit::Banner::shared()->dismiss();

    // No network: nothing sent, the banner.
    kit::Reachability::setNetworkAvailable(false);
    // Counted beforehand so that the check shows no request was added, whatever was sent earlier.
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    // The network comes back so that the next pull really sends a request, which the back button
    // can then cancel.
    kit::Reachability::setNetworkAvailable(true);
    kit::Banner::shared()->dismiss();

    // Back dismisses; the request on its way is cancelled and its cancellation shows nothing.
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
    // Gives the dismissal time to finish before the opener is asked whether it still presents
    // anything.
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(bannerText(), "");
    EXPECT_EQ(screen->listView->numberOfSections(), 2);
}

// The refresh must also end here, although no request was sent whose reply could end it.
TEST_F(BidRecordsTest, WithoutAUserThePromptAndNothingSent) {
    logOut();
    open();
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
    EXPECT_FALSE(refreshing());
}

// The number of sections and the total are judged apart, because a reply can have a bad list and a
// good total or the reverse.
TEST_F(BidRecordsTest, BadRepliesNeverCrashAndReadAsEmpty) {
    struct Case {
        const char* what;
        Json body;
        int sections;
        std::int64_t total;
    };
    // An object without members is still a row, unlike the scalars in another case, which are
    // dropped.
    const Json emptyRow = Json::object();
    // Every member has a wrong type, including text where the state number belongs.
    const Json wrongRow = {{"invest_amount", nullptr},
                           {"time", "yesterday"},
                           {"transfer_status", "正常"},
                           {"bid_id", Json::array()},
                           {"title", 7}};
    // An object in place of the list gives no rows but keeps its total of 3. The total "七" reads
    // as 0 and "4" as 4, so text counts when it is a number; a missing total is 0.
    const std::vector<Case> cases{
        {"list an object", {{"error", "-1"}, {"totalNum", 3}, {"list", tender(0, 0)}}, 0, 3},
        {"totalNum text", {{"error", "-1"}, {"totalNum", "七"}, {"list", tenders({0})}}, 1, 0},
        {"list of scalars", {{"error", "-1"}, {"list", Json::array({"x", 5, nullptr})}}, 0, 0},
        {"a row without keys", {{"error", "-1"}, {"totalNum", "4"}, {"list", Json::array({emptyRow})}}, 1, 4},
        {"a row of wrong types", {{"error", "-1"}, {"totalNum", 1}, {"list", Json::array({wrongRow})}}, 1, 1},
    };
    // One screen serves the five cases, so each reply must also clear away the rows and the total
    // of the one before.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(driver.pullToRefresh(screen->listView));
        answer(c.body);
        EXPECT_EQ(screen->listView->numberOfSections(), c.sections);
        EXPECT_EQ(screen->total, c.total);
    }
    // Missing and mistyped members read as empty text and state 0.
    EXPECT_EQ(rowTexts(0), (Texts{"￥", "", "正常", "借款标标号: "}));
}

}  // namespace
}  // namespace bid_records_view_controller_test
}  // namespace mw

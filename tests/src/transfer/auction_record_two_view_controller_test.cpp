#include "transfer/auction_record_two_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/auction_record_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace auction_record_two_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2024-06-30 23:30:00 UTC: 2024-07-01 in GMT+0800.
constexpr double kLateJune = 1719790200000.0;

// A page of `count` bids; bid i is "竞拍人<first + i>" offering 9000 + i.
Json page(int count, int first = 1) {
    Json bids = Json::array();
    for (int i = first; i < first + count; ++i) {
        bids.push_back({{"name", "竞拍人" + std::to_string(i)},
                        {"offer_price", 9000 + i},
                        {"time", {{"time", kLateJune}}}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"list", bids}};
}

class AuctionRecordTwoTest : public testing::NetTestCase {
  protected:
    AuctionRecordTwoTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        logIn();
    }
    ~AuctionRecordTwoTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    void open() {
        records = kit::make<AuctionRecordTwoViewController>();
        records->creditorId = "ts-8102";
        navigation->pushViewController(records, false);
        drain();
    }
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    Text sentPage() const { return transport->last().parameter("currPage"); }
    // Every row the table has as "name offer time", from the cell it gets
    // for it.
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        auto& table = *records->listView;
        for (int section = 0; section < table.numberOfSections(); ++section) {
            EXPECT_EQ(table.numberOfRowsInSection(section), 1);
            auto cell = std::dynamic_pointer_cast<AuctionRecordCell>(
                records->cellForRowAtIndexPath(table, {section, 0}));
            rows.push_back(cell ? cell->nameLabel->text() + " " + cell->bidLabel->text() + " " +
                                      cell->timeLabel->text()
                                : "?");
        }
        return rows;
    }
    std::shared_ptr<kit::RefreshHeader> header() const { return kit::RefreshHeader::of(*records->listView); }
    std::shared_ptr<kit::LoadMoreFooter> footer() const {
        return kit::LoadMoreFooter::of(*records->listView);
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<AuctionRecordTwoViewController> records;
    kit::testing::Driver driver;
};

// Page 1 of the transfer by its sign alone; each bid in a section of its own,
// the offer as sent, the day only, an empty day without a usable time.
TEST_F(AuctionRecordTwoTest, LoadsPageOneOfTheTransferWithEachBidsDay) {
    const kit::ScopedDeviceTimeZone zone(kit::TimeZone::gmt8());
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("52"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("sign"), Text("ts-8102"));
    EXPECT_EQ(sent.parameter("currPage"), Text("1"));
    for (const char* absent : {"id", "userId", "user_id", "pageSize", "creditorId"})
        EXPECT_FALSE(sent.parameter(absent)) << absent;
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "竞拍记录");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    for (const char* heading : {"竞拍人", "竞拍出价", "竞拍时间"})
        EXPECT_NE(driver.findByText(heading), nullptr);

    answer(
        {{"error", -1},
         {"list",
          {{{"name", "王**"}, {"offer_price", 9950.25}, {"time", {{"time", kLateJune}}}},
           {{"name", "li***"}, {"offer_price", "9900.00"}, {"time", {{"time", std::to_string(kLateJune)}}}},
           {{"name", "张*"}, {"offer_price", 9850}, {"time", nullptr}},
           {{"name", "陈**"}, {"offer_price", 9800}},
           {{"name", "赵*"}, {"offer_price", 9700}, {"time", {{"time", nullptr}}}},
           {{"name", "孙*"}, {"offer_price", 9600}, {"time", "2024-07-01"}},
           {{"name", nullptr}, {"offer_price", {{"amount", 1}}}, {"time", {{"time", "soon"}}}},
           nullptr,
           "not a bid"}}});
    EXPECT_EQ(shown(), (std::vector<std::string>{"王** 9950.25 2024-07-01", "li*** 9900.00 2024-07-01",
                                                 "张* 9850 ", "陈** 9800 ", "赵* 9700 ", "孙* 9600 ", "  "}));
    EXPECT_EQ(records->listView->rectForRowAtIndexPath({1, 0}).height(), 35);
    EXPECT_EQ(records->listView->frame().y(), 106);
    // The table ends at the page's foot: its last row can be scrolled into sight.
    EXPECT_EQ(records->listView->frame().maxY(), records->view()->bounds().height());
    EXPECT_FALSE(driver.banner().visible);

    // A tap only deselects.
    ASSERT_TRUE(driver.tapRow(records->listView, 0, 2));
    EXPECT_FALSE(records->listView->indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), records);
    EXPECT_EQ(transport->count(), 1u);
}

// The day is the device zone's.
TEST_F(AuctionRecordTwoTest, TheDayIsTheDeviceZones) {
    const Json bid = {{"name", "王**"}, {"offer_price", 1}, {"time", {{"time", kLateJune}}}};
    const std::pair<kit::TimeZone, const char*> cases[] = {{kit::TimeZone::gmt8(), "2024-07-01"},
                                                           {kit::TimeZone::fixed(-5 * 3600), "2024-06-30"}};
    for (const auto& [zone, day] : cases) {
        const kit::ScopedDeviceTimeZone scoped(zone);
        EXPECT_EQ(AuctionRecordTwo::fromRecord(kit::Value(bid)).time, day);
    }
}

// A pull up asks for the page after the last one answered. A page that
// fails or is refused adds nothing and is asked for again; one that comes
// back empty adds nothing either, and the next pull up asks for the page
// after it.
TEST_F(AuctionRecordTwoTest, APullUpAsksForTheNextPageUntilItIsAnswered) {
    open();
    answer(page(10));
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("2"));
    EXPECT_TRUE(footer()->isRefreshing());
    answer(page(4, 11));
    EXPECT_FALSE(footer()->isRefreshing());
    ASSERT_EQ(shown().size(), 14u);
    EXPECT_EQ(shown().front(),
              "竞拍人1 9001 " + kit::formatDate(kLateJune / 1000, "yyyy-MM-dd", kit::TimeZone::device()));
    EXPECT_EQ(shown().back().substr(0, shown().back().find(' ')), "竞拍人14");

    struct Step {
        const char* what;
        std::optional<Json> reply;  // none: the transport fails
        const char* asked;
    };
    const Step steps[] = {{"a transport failure", std::nullopt, "3"},
                          {"a refusal", Json{{"error", "-2"}, {"msg", "系统繁忙"}}, "3"},
                          {"an empty page", page(0), "3"},
                          {"no list", Json{{"error", "-1"}}, "4"}};
    for (const Step& step : steps) {
        ASSERT_TRUE(driver.loadMore(records->listView)) << step.what;
        EXPECT_EQ(sentPage(), Text(step.asked)) << step.what;
        if (step.reply) {
            answer(*step.reply);
        } else {
            transport->failLast(kit::Error::timedOut());
            drain();
        }
        EXPECT_FALSE(footer()->isRefreshing()) << step.what;
        EXPECT_EQ(shown().size(), 14u) << step.what;
    }
    EXPECT_EQ(driver.banner().text, "系统繁忙");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);

    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("5"));
    answer(page(2, 15));
    EXPECT_EQ(shown().size(), 16u);
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("6"));
}

// Until page 1 arrives a pull down leaves the rows shown; page 1 then
// replaces them and paging starts over. Page 1 with no bids empties the list.
TEST_F(AuctionRecordTwoTest, APullDownKeepsTheRowsUntilPageOneArrives) {
    open();
    answer(page(10));
    ASSERT_TRUE(driver.loadMore(records->listView));
    answer(page(4, 11));

    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    EXPECT_EQ(sentPage(), Text("1"));
    EXPECT_TRUE(header()->isRefreshing());
    const auto before = shown();
    ASSERT_EQ(before.size(), 14u);
    EXPECT_EQ(before[13].substr(0, before[13].find(' ')), "竞拍人14");

    answer(page(3, 101));
    EXPECT_FALSE(header()->isRefreshing());
    const auto after = shown();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].substr(0, after[0].find(' ')), "竞拍人101");
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("2"));
    answer(page(0));

    // Page 1 without bids: none are left.
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    answer({{"error", "-1"}, {"list", Json::array()}});
    EXPECT_TRUE(shown().empty());
}

// A reply is read by the page it asked for: a page out is not asked for a
// second time, and a further page overtaken by a reload adds nothing.
TEST_F(AuctionRecordTwoTest, EachReplyIsReadByItsPage) {
    open();
    answer(page(10));
    ASSERT_TRUE(driver.loadMore(records->listView));
    const std::size_t first = transport->count() - 1;
    // The footer is busy with the first, so no pull reaches a second: called directly.
    records->footerRereshing();
    drain();
    EXPECT_EQ(transport->count(), first + 1);
    answer(first, page(10, 11));
    EXPECT_EQ(shown().size(), 20u);

    ASSERT_TRUE(driver.loadMore(records->listView));
    const std::size_t third = transport->count() - 1;
    EXPECT_EQ(transport->request(third).parameter("currPage"), Text("3"));
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    answer(page(10, 201));
    answer(third, page(10, 21));
    const auto rows = shown();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.back().substr(0, rows.back().find(' ')), "竞拍人210");

    // A page 2 answered after the reload's page 1 belongs to the list before it.
    ASSERT_TRUE(driver.loadMore(records->listView));
    const std::size_t stale = transport->count() - 1;
    EXPECT_EQ(transport->request(stale).parameter("currPage"), Text("2"));
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    answer(page(10, 301));
    answer(stale, page(10, 11));
    ASSERT_EQ(shown().size(), 10u);
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("2"));
}

// Without a user: the re-login prompt, the indicators stopped, nothing sent.
TEST_F(AuctionRecordTwoTest, WithoutAUserAsksToLogInAndSendsNothing) {
    kit::Application::shared().setDelegate(nullptr);
    open();
    EXPECT_EQ(transport->count(), 0u);
    auto alerts = kit::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
    EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    drain();

    for (const bool pullDown : {true, false}) {
        ASSERT_TRUE(pullDown ? driver.pullToRefresh(records->listView) : driver.loadMore(records->listView));
        drain();
        EXPECT_FALSE(header()->isRefreshing());
        EXPECT_FALSE(footer()->isRefreshing());
        EXPECT_EQ(transport->count(), 0u);
        ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u) << pullDown;
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        drain();
    }
}

// Replies of the wrong shape show the empty case: no rows, no crash; an
// unreadable envelope is a refusal and keeps the rows.
TEST_F(AuctionRecordTwoTest, BadRepliesShowTheEmptyCase) {
    open();
    struct Case {
        Json reply;
        std::size_t rows;
        bool banner;
    };
    const Case cases[] = {
        {Json::object(), 2, true},
        // Not an object: a failure, quietly.
        {Json::array(), 2, false},
        {Json{{"error", nullptr}, {"list", page(1)["list"]}}, 2, true},
        {Json{{"error", "-1"}}, 0, false},
        {Json{{"error", "-1"}, {"list", nullptr}}, 0, false},
        {Json{{"error", "-1"}, {"list", "x"}}, 0, false},
        {Json{{"error", "-1"}, {"list", {{"name", "王**"}}}}, 0, false},
        {Json{{"error", "-1"}, {"list", {nullptr, 3, "a", Json::array()}}}, 0, false},
        {Json{{"error", "-1"}, {"list", {{{"name", {{"x", 1}}}, {"offer_price", true}, {"time", 5}}}}}, 1,
         false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver.pullToRefresh(records->listView));
        answer(page(2));
        ASSERT_TRUE(driver.pullToRefresh(records->listView)) << c.reply.dump();
        answer(c.reply);
        const auto rows = shown();
        EXPECT_EQ(rows.size(), c.rows) << c.reply.dump();
        if (c.rows == 1) {
            EXPECT_EQ(rows[0], "  ");
        }
        EXPECT_EQ(driver.banner().visible, c.banner) << c.reply.dump();
        kit::Banner::shared()->dismiss();
    }
}

// No network: "无可用网络"; a transport failure: nothing; leaving cancels
// the request quietly and back pops. The indicators stop each time.
TEST_F(AuctionRecordTwoTest, FailuresStopTheIndicatorsAndSayOnlyWhatTheUserCanMend) {
    open();
    answer(page(3));
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(shown().size(), 3u);

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    kit::Banner::shared()->dismiss();
    kit::Reachability::setNetworkAvailable(true);

    // The reload that failed is what the pull-up asks for again.
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("1"));
    auto back = records->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(transport->count() - 1));
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(shown().size(), 3u);
}

}  // namespace
}  // namespace auction_record_two_view_controller_test
}  // namespace mw

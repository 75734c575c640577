/*
 * Drives a paged list of investment records through a fake transport and checks requests, rows,
 * footer and banners against hand-built JSON replies. A test calls open() to push the screen,
 * which sends its first request, then answer() to deliver a reply to the latest request and drain
 * the pending work. Driver gestures such as loadMore and pullToRefresh send further requests,
 * whose page number sentPage() reads back. The order matters: a gesture's request has to exist
 * before answer() can reply to it.
 */
#include "invest/tender_records_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "invest/tender_once_view_controller.h"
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
#include "screen/auction_record_cell.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace tender_records_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// 2024-07-01 12:00:00 UTC.
constexpr double kJulyFirst = 1719835200000.0;

// A successful reply of `count` rows reporting `total` records; row i is
// investor "投资人<first + i>".
Json page(int total, int count, int first = 1) {
    // With first = 19 and count = 12 the rows run from "投资人19" to "投资人30", with amounts 1019 to
    // 1030, so a second page can be told apart from the first by its names.
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"name", "投资人" + std::to_string(first + i)},
                        {"invest_amount", 1000 + first + i},
                        {"time", {{"time", kJulyFirst}}}});
    }
    // "-1" in "error" marks success here; the refusal test sends "3" and gets an error banner
    // instead. `total` is independent of `count`, so a reply can report 30 records and carry none.
    return {{"error", "-1"}, {"msg", ""}, {"totalNum", total}, {"list", rows}};
}

class TenderRecordsTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    TenderRecordsTest() {
        // The application object is shared by the whole process, so a delegate set by an earlier
        // test must not leak into this one; most tests here expect no user.
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~TenderRecordsTest() override {
        // The HUD, the banner and the application outlive the fixture. Without these resets a
        // banner left visible by one test would fail another test's check that none is shown.
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void open(const std::string& id = "2001") {
        records = kit::make<TenderRecordsViewController>();
        // The properties are set before the push because the push leads to the first request,
        // which carries borrowID as its borrowId parameter.
        records->borrowID = id;
        records->paceNum = 45.5;
        navigation->pushViewController(records, false);
        drain();
    }
    void answer(const Json& reply) {
        // This reaches the most recent request alone. With two requests pending, the older one has
        // to be answered by its index through transport->respond().
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // The optional keeps an absent parameter distinct from one sent as an empty string.
    Text sentPage() const { return transport->last().parameter("currPage"); }
    std::shared_ptr<kit::LoadMoreFooter> footer() const {
        // Looked up on every call rather than kept, because the screen drops the footer when the
        // total is small; the result is then null.
        return kit::LoadMoreFooter::of(*records->listView);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Reads the controller's row data, not the cells, so rows scrolled out of view count too.
        for (const auto& row : records->listDataArr) out.push_back(row.userName);
        return out;
    }
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        kit::Application::shared().setDelegate(app);
    }

    // Fixes the zone for the fixture's lifetime, since dates are shown in device time. Time 0
    // reads 1970-01-01 in UTC but would read 1969-12-31 in a zone west of it.
    kit::ScopedDeviceTimeZone utc{kit::TimeZone::fixed(0)};
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from opener, so it must stay declared after it: members are initialised in declaration
    // order.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    // Holds the screen from the latest open(). It also keeps a popped screen alive, so its rows
    // can still be examined after leaving.
    std::shared_ptr<TenderRecordsViewController> records;
    kit::testing::Driver driver;
};

TEST_F(TenderRecordsTest, AsksForPageOneAtOnceAndShowsTheRows) {
    open("2003");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("12"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("borrowId"), Text("2003"));
    EXPECT_EQ(sent.parameter("currPage"), Text("1"));
    // These two must be missing altogether, unlike body above, which is sent but empty.
    EXPECT_FALSE(sent.parameter("pageSize"));
    EXPECT_FALSE(sent.parameter("userId"));
    // No HUD while it loads.
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "投标记录");

    // The column titles over the list.
    for (const char* title : {"投标人", "投标金额", "投标时间"}) EXPECT_NE(driver.findByText(title), nullptr);
    ASSERT_NE(kit::RefreshHeader::of(*records->listView), nullptr);
    ASSERT_NE(footer(), nullptr);

    Json reply = page(2, 0);
    // Replaces the empty list from page() to mix amount types: the string "5000.00" must appear
    // unchanged and the number 200 must appear as "200".
    reply["list"] =
        Json::array({{{"name", "王**"}, {"invest_amount", "5000.00"}, {"time", {{"time", kJulyFirst}}}},
                     {{"name", "li***"}, {"invest_amount", 200}, {"time", {{"time", 0}}}}});
    answer(reply);
    ASSERT_EQ(records->listView->numberOfRowsInSection(0), 2);
    records->listView->layoutIfNeeded();
    auto first =
        std::dynamic_pointer_cast<AuctionRecordCell>(records->listView->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameLabel->text(), "王**");
    EXPECT_EQ(first->bidLabel->text(), "5000.00");
    EXPECT_EQ(first->timeLabel->text(), "2024-07-01");
    // Three centred thirds of the screen, 20 high at y 6.
    EXPECT_EQ(first->timeLabel->frame(), kit::Rect(250, 6, 125, 20));
    EXPECT_EQ(first->bidLabel->textAlignment, kit::TextAlignment::Center);
    auto second =
        std::dynamic_pointer_cast<AuctionRecordCell>(records->listView->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->bidLabel->text(), "200");
    // Time 0 on a device set to UTC.
    EXPECT_EQ(second->timeLabel->text(), "1970-01-01");
    EXPECT_EQ(records->listView->rectForRowAtIndexPath({0, 1}).height(), 35);
    // Dashed separators under the first row, the table's own off.
    EXPECT_EQ(records->listView->separatorStyle, kit::TableViewCellSeparatorStyle::None);
    const auto dump = second->dump().dump();
    EXPECT_NE(dump.find("dashedLines"), std::string::npos);

    // A tap only deselects.
    ASSERT_TRUE(driver.tapRow(records->listView, 1));
    EXPECT_FALSE(records->listView->indexPathForSelectedRow());
    EXPECT_EQ(navigation->topViewController(), records);
}

// The page counts 18 records per reply: while the total is above that count
// the next pull-up asks for the next page; after that it says there is no
// more and asks for the same page again. A total of 18 or less drops the
// pull-up after the first reply.
TEST_F(TenderRecordsTest, TheTotalDecidesPagingAndTheFooter) {
    struct Case {
        int total;
        bool footerStays;
    };
    // 18 and 19 sit on either side of the limit: 18 is not above 18, so the footer goes, while 19
    // is, so it stays.
    for (const Case c : {Case{0, false}, Case{18, false}, Case{19, true}, Case{30, true}}) {
        SCOPED_TRACE(c.total);
        open();
        answer(page(c.total, std::min(c.total, 18)));
        EXPECT_EQ(records->totalNumber, c.total);
        EXPECT_EQ(records->listDataArr.size(), static_cast<std::size_t>(std::min(c.total, 18)));
        EXPECT_EQ(footer() != nullptr, c.footerStays);
        // The first load is a reload: never the no-more banner.
        EXPECT_FALSE(driver.banner().visible);
        // The page number moves on once a reply reports records, even at a total of 18 where the
        // footer is gone. With a total of 0 it stays at 1.
        EXPECT_EQ(records->cursor.nextNumber(), c.total > 0 ? 2 : 1);
        // Pops the screen so that the next case starts again from the root instead of stacking on
        // this one.
        navigation->popViewController(false);
        drain();
    }
}

TEST_F(TenderRecordsTest, ThirtyRecordsLoadInTwoPagesThenNoMore) {
    open();
    answer(page(30, 18));
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("2"));
    EXPECT_TRUE(footer()->isRefreshing());
    // Rows 19 to 30 are appended to the first 18, giving 30 in order.
    answer(page(30, 12, 19));
    EXPECT_EQ(records->listDataArr.size(), 30u);
    EXPECT_EQ(names().front(), "投资人1");
    EXPECT_EQ(names().back(), "投资人30");
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_FALSE(driver.banner().visible);

    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("3"));
    // Two replies count as 36 records, which a total of 30 does not exceed, so this reply brings
    // the banner and leaves the page number at 3.
    answer(page(30, 0));
    auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.text, "没有更多数据");
    EXPECT_EQ(banner.kind, kit::BannerKind::Text);
    EXPECT_EQ(records->listDataArr.size(), 30u);
    EXPECT_FALSE(footer()->isRefreshing());

    // The same page is asked for again.
    kit::Banner::shared()->dismiss();
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("3"));
}

TEST_F(TenderRecordsTest, APullDownReloadsFromPageOneAndAnEmptyListKeepsTheRows) {
    open();
    answer(page(30, 18));
    ASSERT_TRUE(driver.loadMore(records->listView));
    answer(page(30, 12, 19));

    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    EXPECT_EQ(sentPage(), Text("1"));
    // The names start at 101 to prove replacement: the 30 old rows give way to 18 new ones, where
    // appending would leave 48.
    answer(page(25, 18, 101));
    EXPECT_EQ(records->listDataArr.size(), 18u);
    EXPECT_EQ(names().front(), "投资人101");
    EXPECT_FALSE(kit::RefreshHeader::of(*records->listView)->isRefreshing());
    EXPECT_EQ(records->cursor.nextNumber(), 2);

    // A reload bringing nothing leaves the rows shown.
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    answer(page(25, 0));
    EXPECT_EQ(records->listDataArr.size(), 18u);
}

// The reply is read by the request that asked: a pull-up's page that a
// reload started after it has overtaken belongs to no list and adds nothing;
// the next pull-up asks for page 2 of the reloaded list.
TEST_F(TenderRecordsTest, EachReplyIsReadByTheRequestThatAskedForIt) {
    open();
    answer(page(40, 18));
    ASSERT_TRUE(driver.loadMore(records->listView));
    // Remembers the zero-based index of the pull-up's request, since the reload sent next becomes
    // the last one.
    const std::size_t more = transport->count() - 1;
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    drain();
    answer(page(40, 18, 201));
    EXPECT_EQ(names().front(), "投资人201");
    // The late page holds rows 19 to 23. Had it been appended, the list would have 23 rows ending
    // in "投资人23" rather than 18 ending in "投资人218".
    transport->respond(more, 200, "text/plain", page(40, 5, 19).dump());
    drain();
    EXPECT_EQ(records->listDataArr.size(), 18u);
    EXPECT_EQ(names().back(), "投资人218");
    EXPECT_FALSE(driver.banner().visible);
    ASSERT_TRUE(driver.loadMore(records->listView));
    EXPECT_EQ(sentPage(), Text("2"));
}

TEST_F(TenderRecordsTest, RefusalsFailuresAndBadRepliesNeverCrash) {
    open();
    answer(page(30, 18));
    ASSERT_TRUE(driver.loadMore(records->listView));
    // A refusal shows the server's msg and changes neither rows nor page number, so the next
    // pull-up can retry page 2.
    answer({{"error", "3"}, {"msg", "系统繁忙"}});
    auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "系统繁忙");
    EXPECT_EQ(records->listDataArr.size(), 18u);
    EXPECT_EQ(records->cursor.nextNumber(), 2);
    EXPECT_FALSE(footer()->isRefreshing());
    kit::Banner::shared()->dismiss();

    // A transport failure stops the pull and shows nothing.
    ASSERT_TRUE(driver.loadMore(records->listView));
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(footer()->isRefreshing());
    EXPECT_FALSE(driver.banner().visible);

    // No network: nothing is sent.
    const auto sent = transport->count();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.loadMore(records->listView));
    drain();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_FALSE(footer()->isRefreshing());
    // The setting is static, so it has to be restored before the pulls below can send anything.
    kit::Reachability::setNetworkAvailable(true);

    // "list" null, "totalNum" missing, rows with missing or odd members.
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    // The numeric -1 is accepted as success just like the string. The missing total reads as 0,
    // and the null list keeps the 18 rows as an empty one does.
    answer({{"error", -1}, {"list", nullptr}});
    EXPECT_EQ(records->listDataArr.size(), 18u);
    EXPECT_EQ(records->totalNumber, 0);
    Json odd = page(3, 0);
    // Four elements give three rows: the null one is skipped, so the last element lands at index
    // 2. The number 7 becomes the name "7", and a time that is no object, or lacks its inner
    // "time", becomes an empty string.
    odd["list"] = Json::array({{{"name", nullptr}, {"time", Json::object()}},
                               {{"name", "甲"}, {"invest_amount", "100"}, {"time", {{"when", 5}}}},
                               nullptr,
                               {{"name", 7}, {"time", "2024-07-01"}}});
    ASSERT_TRUE(driver.pullToRefresh(records->listView));
    answer(odd);
    ASSERT_EQ(records->listDataArr.size(), 3u);
    EXPECT_EQ(records->listDataArr[0].userName, "");
    EXPECT_EQ(records->listDataArr[0].tendAmount, "");
    EXPECT_EQ(records->listDataArr[0].time, "");
    EXPECT_EQ(records->listDataArr[1].time, "");
    EXPECT_EQ(records->listDataArr[2].userName, "7");
    EXPECT_EQ(records->listDataArr[2].time, "");
    records->listView->layoutIfNeeded();
    EXPECT_NE(records->listView->cellForRowAtIndexPath({0, 2}), nullptr);
}

TEST_F(TenderRecordsTest, LeavingCancelsTheLoadSilently) {
    open();
    // Leaves while the first request is still unanswered; the abandoned load must neither show an
    // error nor add rows.
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(records->listDataArr.empty());
}

TEST_F(TenderRecordsTest, TheTenderOperationOpensTheTenderScreenForAUser) {
    open("2003");
    answer(page(1, 1));
    // No control of the page sends tenderBtnClick, so it is called directly.
    records->tenderBtnClick();
    drain();
    EXPECT_EQ(navigation->topViewController(), records);
    // With no user logged in, the call raises one alert and pushes nothing. The alert is dismissed
    // before the second attempt, which runs with a user.
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton(0));
    drain();

    logIn();
    records->tenderBtnClick();
    drain();
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    // The record's id has to travel on to the tender screen.
    EXPECT_EQ(tender->borrowId, "2003");
}

}  // namespace
}  // namespace tender_records_view_controller_test
}  // namespace mw

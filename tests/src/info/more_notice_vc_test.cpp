/*
 * Tests the paged notice list: which page it asks for, how a reply replaces or extends the rows,
 * and when the refresh controls stop. Pushing the screen sends the request for page 1; a pull-down
 * asks for page 1 again, and a pull-up asks for the next page still due. The page number moves on
 * only after a reply with rows, so empty or refused pages are asked for again. Further tests cover
 * malformed lists, the rows' look, the detail page a row opens, and leaving or losing the network
 * in mid-request.
 */
#include "info/more_notice_vc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "info/latest_notice_cell.h"
#include "info/notice_detail_vc.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/ui_table_view_cell_line.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace more_notice_vc_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

// `count` notices from id `firstId` down, as the server sends them.
Json notices(int count, int firstId = 30) {
    // For example, notices(3) gives the ids 30, 29 and 28. A count of 0 gives an empty list that
    // still carries the success code, which is how an empty page is played.
    Json list = Json::array();
    for (int index = 0; index < count; ++index) {
        const int id = firstId - index;
        list.push_back({{"id", std::to_string(id)},
                        {"title", "公告" + std::to_string(id)},
                        {"content", "正文"},
                        {"image_filename", ""},
                        {"read_count", "12"}});
    }
    return {{"error", "-1"}, {"msg", ""}, {"newsList", list}};
}

// Holds the window for the whole test, while the list screen is made anew by each open(). The
// helpers that read the screen therefore need open() to have run first.
class MoreNoticeTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    MoreNoticeTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        // Made after the application's reset, and installed before the window becomes key.
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~MoreNoticeTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void open() {
        screen = kit::make<MoreNoticeVC>();
        // The push is what triggers the first request; after the drain it is waiting in the
        // transport for answer().
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(const Json& reply) {
        // Replies to the newest request only, so a test that leaves one pending must not expect
        // this to reach it.
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Optional, so a request without the parameter fails the comparison instead of passing as
    // empty text.
    Text sentPage() const { return transport->last().parameter("currPage"); }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const LatestNoticeModel& notice : screen->dataArray) out.push_back(notice.title);
        return out;
    }
    // False means the gesture did not take. Neither pull answers its request, so a test can look
    // at the spinning control before it replies.
    [[nodiscard]] bool pullDown() { return driver.pullToRefresh(screen->listView); }
    [[nodiscard]] bool pullUp() { return driver.loadMore(screen->listView); }
    bool headerRefreshing() const { return kit::RefreshHeader::of(*screen->listView)->isRefreshing(); }
    bool footerRefreshing() const { return kit::LoadMoreFooter::of(*screen->listView)->isRefreshing(); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<MoreNoticeVC> screen;
    kit::testing::Driver driver;
};

TEST_F(MoreNoticeTest, TheFirstPageLoadsOnceWhenTheListShows) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.parameter("OPT"), Text("165"));
    EXPECT_EQ(sent.parameter("currPage"), Text("1"));
    EXPECT_EQ(sent.parameter("pageSize"), Text("20"));
    EXPECT_EQ(sent.parameter("body"), std::nullopt);
    EXPECT_EQ(sent.parameter("id"), std::nullopt);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "最新公告");
    EXPECT_TRUE(headerRefreshing());

    answer(notices(20));
    EXPECT_FALSE(headerRefreshing());
    EXPECT_EQ(screen->listView->numberOfRowsInSection(0), 20);
    // Lets time pass with the rows in place, so a delayed repeat of the first load would show in
    // the count.
    advance(5);
    EXPECT_EQ(transport->count(), 1u);  // not loaded a second time
}

TEST_F(MoreNoticeTest, PagingCases) {
    // One user action with the page number it must ask for and the reply it gets. The reply's ids
    // run down from firstId.
    struct Step {
        enum Kind { Open, Down, Up } kind;
        const char* expectedPage;
        int rows;  // notices in the reply
        int firstId;
    };
    // Each case is a whole session on a new screen. In the first, 20 rows from 30 down to 11 are
    // followed by 10 rows from 10 down to 1, giving 30. In the third, the empty page 2 adds
    // nothing, page 2 is asked for again, and 7 + 3 gives 10 rows.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::size_t rowsAfter;
        const char* firstTitle;
        const char* banner;
    } cases[] = {
        {"a full first page, then a pull-up asks for page 2",
         {{Step::Open, "1", 20, 30}, {Step::Up, "2", 10, 10}},
         30,
         "公告30",
         ""},
        {"a short first page, then an empty second page keeps the rows",
         {{Step::Open, "1", 7, 30}, {Step::Up, "2", 0, 0}},
         7,
         "公告30",
         "没有更多数据"},
        {"an empty page does not move on: the next pull-up asks for page 2 again",
         {{Step::Open, "1", 7, 30}, {Step::Up, "2", 0, 0}, {Step::Up, "2", 3, 23}},
         10,
         "公告30",
         ""},
        {"a pull-down after several pages holds only the new first page",
         {{Step::Open, "1", 20, 30}, {Step::Up, "2", 10, 10}, {Step::Down, "1", 5, 99}},
         5,
         "公告99",
         ""},
        {"an empty first page", {{Step::Open, "1", 0, 0}}, 0, nullptr, "没有更多数据"},
        {"an empty first page does not move on either: the next pull-up asks for page 1 again",
         {{Step::Open, "1", 0, 0}, {Step::Up, "1", 3, 23}},
         3,
         "公告23",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) {
            // Cleared before every step, so the banner checked after the loop belongs to the last
            // step. That is why the third case expects none, although its middle step shows one.
            kit::Banner::shared()->dismiss();
            const std::size_t before = transport->count();
            if (step.kind == Step::Open) open();
            if (step.kind == Step::Down) {
                ASSERT_TRUE(pullDown());
            }
            if (step.kind == Step::Up) {
                ASSERT_TRUE(pullUp());
            }
            // Every action must send exactly one request, neither none nor a repeat.
            ASSERT_EQ(transport->count(), before + 1);
            EXPECT_EQ(sentPage(), Text(step.expectedPage));
            answer(notices(step.rows, step.firstId));
            EXPECT_FALSE(headerRefreshing());
            EXPECT_FALSE(footerRefreshing());
        }
        EXPECT_EQ(screen->dataArray.size(), c.rowsAfter);
        EXPECT_EQ(screen->listView->numberOfRowsInSection(0), static_cast<int>(c.rowsAfter));
        // A null title marks the cases that end with no rows, where front() on an empty vector
        // would be undefined.
        if (c.firstTitle != nullptr) {
            EXPECT_EQ(titles().front(), c.firstTitle);
        }
        EXPECT_EQ(bannerText(), c.banner);
        // Takes the finished screen off the container, so the next case starts from the root
        // again.
        navigation->popToRootViewController(false);
        drain();
    }
}

TEST_F(MoreNoticeTest, ARefusalDuringAPullDownStopsTheIndicatorAndKeepsTheRows) {
    open();
    answer(notices(20));
    ASSERT_TRUE(pullDown());
    EXPECT_TRUE(headerRefreshing());
    answer({{"error", "-3"}, {"msg", "服务器维护中"}});
    EXPECT_FALSE(headerRefreshing());
    EXPECT_EQ(screen->dataArray.size(), 20u);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "服务器维护中");
    // The refused reload's page 1 is still to come: a later pull-up asks for
    // it, and it replaces the rows instead of following them.
    ASSERT_TRUE(pullUp());
    EXPECT_EQ(sentPage(), Text("1"));
    answer(notices(20, 50));
    // Still 20 and not 40: the rows from 50 down took the place of the old ones.
    EXPECT_EQ(screen->dataArray.size(), 20u);
    EXPECT_EQ(titles().front(), "公告50");
    ASSERT_TRUE(pullUp());
    // Once page 1 has arrived after all, counting goes on as usual.
    EXPECT_EQ(sentPage(), Text("2"));
}

TEST_F(MoreNoticeTest, BadListsReadAsAnEmptyPageAndBadMembersAsEmptyText) {
    // None of these is an array, so each has to be treated like an empty page, banner included,
    // and not as a failure.
    const Json lists[] = {Json(nullptr), Json("列表"), Json::object(), Json(3)};
    for (const Json& list : lists) {
        open();
        answer({{"error", "-1"}, {"newsList", list}});
        EXPECT_TRUE(screen->dataArray.empty()) << list.dump();
        EXPECT_EQ(bannerText(), "没有更多数据") << list.dump();
        navigation->popToRootViewController(false);
        drain();
    }
    open();
    answer({{"error", "-1"}});  // no list at all
    EXPECT_TRUE(screen->dataArray.empty());

    ASSERT_TRUE(pullDown());
    // The success code is a number here, and the list mixes numeric members, null or array members
    // and an entry that is no object at all. Each entry still becomes a row, so the row count
    // matches the list.
    answer({{"error", -1},
            {"newsList", Json::array({{{"id", 17}, {"title", 404}},
                                      {{"id", nullptr}, {"title", nullptr}, {"content", Json::array()}},
                                      Json("不是对象")})}});
    // Fatal because the lines below index up to 2.
    ASSERT_EQ(screen->dataArray.size(), 3u);
    EXPECT_EQ(screen->dataArray[0].contentId, "17");  // a number id is passed on as text
    EXPECT_EQ(screen->dataArray[0].title, "404");
    EXPECT_EQ(screen->dataArray[1].contentId, "");
    EXPECT_EQ(screen->dataArray[1].title, "");
    EXPECT_EQ(screen->dataArray[2].title, "");
    // Laying out builds the cells, which shows that rows with empty texts can also be drawn.
    screen->listView->layoutIfNeeded();
    EXPECT_EQ(screen->listView->visibleCells().size(), 3u);
}

TEST_F(MoreNoticeTest, RowsShowTheTitleWithTheirOwnSeparator) {
    open();
    answer(notices(3));
    // Cells exist only after layout; without it the lookups below could come back null.
    screen->listView->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<LatestNoticeCell>(screen->listView->cellForRowAtIndexPath({0, 0}));
    auto second =
        std::dynamic_pointer_cast<LatestNoticeCell>(screen->listView->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->reuseIdentifier(), "cellString");
    EXPECT_EQ(first->titleLabel->text(), "公告30");
    EXPECT_EQ(first->titleLabel->frame(), kit::Rect(15, 12, 340, 20));
    EXPECT_EQ(first->titleLabel->textColor, kit::Color::rgb(62, 62, 62));
    EXPECT_EQ(first->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(first->selectionStyle, kit::TableViewCellSelectionStyle::Gray);
    EXPECT_EQ(screen->listView->rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_EQ(screen->listView->separatorStyle, kit::TableViewCellSeparatorStyle::None);
    // The line tops every row but the first.
    EXPECT_NE(driver.findByClass("LatestNoticeCell"), nullptr);
    EXPECT_TRUE(Line::customLineView(*second)->isDescendantOf(second.get()));
    EXPECT_EQ(Line::customLineView(*first)->superview(), nullptr);
}

TEST_F(MoreNoticeTest, ARowOpensItsNoticePageWithTheIdEscaped) {
    open();
    Json reply = notices(2);
    // Changes the second notice, the one tapped below as row 1. The id contains both separators of
    // a query string.
    reply["newsList"][1]["id"] = "7&noticeId=8";
    answer(reply);
    ASSERT_TRUE(driver.tapRow(screen->listView, 1));
    drain();
    auto detail = std::dynamic_pointer_cast<NoticeDetailVC>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // The screen keeps the raw id. Escaping happens only in the address, where & becomes %26 and =
    // becomes %3D, so the whole id stays in one parameter.
    EXPECT_EQ(detail->contentId, "7&noticeId=8");
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "公告详情");
    ASSERT_NE(detail->webView, nullptr);
    EXPECT_EQ(detail->webView->request().url,
              std::string(kBase) + "/m/appSiteNotice?noticeId=7%26noticeId%3D8");
    EXPECT_TRUE(detail->webView->scalesPageToFit);
    EXPECT_EQ(detail->webView->frame(), kit::Rect(0, 0, 375, 667 - 20 - 44));

    // The page follows web links only.
    EXPECT_TRUE(
        detail->webView->navigate(kit::WebRequest(std::string(kBase) + "/m/appSiteNotice?noticeId=9")));
    // Each link has a scheme other than the web's, and the page must refuse to follow it.
    for (const char* link :
         {"file:///etc/passwd", "javascript:alert(1)", "tel://4001234567", "marrowell://x"})
        EXPECT_FALSE(detail->webView->navigate(kit::WebRequest(link))) << link;

    // Back returns to the list.
    ASSERT_TRUE(driver.tap(detail->navigationItem()->leftBarButtonItem()->customView));
    // Gives the pop's transition time to finish before the top screen is read.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(MoreNoticeTest, LeavingCancelsTheRequestAndShowsNothing) {
    open();
    answer(notices(20));
    ASSERT_TRUE(pullUp());
    // The index is saved now, because opening the detail page could add requests and the last one
    // would then be another.
    const std::size_t pending = transport->count() - 1;
    ASSERT_TRUE(transport->isPending(pending));
    ASSERT_TRUE(driver.tapRow(screen->listView, 0));
    drain();
    EXPECT_TRUE(transport->wasCancelled(pending));
    // The cancelled load must also release the footer, or it would still be spinning when the user
    // comes back.
    EXPECT_FALSE(footerRefreshing());
    EXPECT_EQ(screen->dataArray.size(), 20u);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(driver.alerts().empty());
}

TEST_F(MoreNoticeTest, WithoutANetworkOrOnAFailureTheControlsEndAndNothingShows) {
    open();
    answer(notices(20));
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    // The gesture itself still works without a network. It sends nothing, so the control has to be
    // ended without waiting for a reply.
    ASSERT_TRUE(pullDown());
    EXPECT_EQ(transport->count(), sent);
    EXPECT_FALSE(headerRefreshing());
    ASSERT_TRUE(pullUp());
    EXPECT_FALSE(footerRefreshing());
    EXPECT_FALSE(driver.banner().visible);

    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(pullDown());
    // A timeout is kept as quiet as a missing network: the control stops, the rows stay and no
    // banner appears, unlike a refusal, whose message is shown.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(headerRefreshing());
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(screen->dataArray.size(), 20u);
    ASSERT_TRUE(pullDown());  // the next pull works
}

}  // namespace
}  // namespace more_notice_vc_test
}  // namespace mw

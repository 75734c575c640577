/*
 * Checks how news records are read from JSON and how a list page loads, caches and shows them. The
 * fixture's show() builds a page inside a navigation container and leaves two requests for page
 * one open; tests then answer or fail requests by index and compare dataSource, the table and the
 * banner. Pulls add further requests, so indexes depend on the order of calls. Since a refresh
 * outlasts its reply, tests usually let two seconds pass before the next pull.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "info/info_news_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/net/error.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "news/news_object.h"
#include "news/xt_list_view.h"
#include "news/xt_table_view_cell.h"
#include "screen/banners.h"

namespace mw {
namespace news_list_test {
namespace {

constexpr const char* kBase = "http://server.test";

// Tags and &nbsp; vanish without leaving a space, while other entities and a lone "<" stay. The
// cut comes after the stripping and counts UTF-16 units: an emoji takes two, so after 33 letters
// it just fits (33 + 2 = 35), and after 34 it does not.
TEST(NewsDigest, MarkupIsStrippedAndTheTextCutTo35Units) {
    const std::string fifty(50, 'a');
    const std::string twenty(20, 'b');
    const std::string cjk40 = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "资";
        return text;
    }();
    // Each of these characters is three bytes in UTF-8 but one unit, so 35 units are 105 bytes.
    const std::string cjk35 = cjk40.substr(0, 35 * 3);
    const std::map<std::string, std::string> table = {
        {"<p>Hello&nbsp;<b>world</b></p>", "Helloworld"},
        {"<p>one</p><p>two</p>", "onetwo"},
        {"a&nbsp;&nbsp;b", "ab"},
        {"&amp; &lt;kept&gt;", "&amp; &lt;kept&gt;"},
        {"no tags at all", "no tags at all"},
        {"1 < 2 and more", "1 < 2 and more"},
        {fifty, fifty.substr(0, 35)},
        {twenty, twenty},
        {"<div>" + cjk40 + "</div>", cjk35},
        // The emoji would take units 35 and 36: it is left out, not halved.
        {std::string(34, 'x') + "😀tail", std::string(34, 'x')},
        {std::string(33, 'x') + "😀tail", std::string(33, 'x') + "😀"},
    };
    for (const auto& [html, digest] : table) EXPECT_EQ(NewsObject::digestOf(html), digest) << html;
}

// From 10000 on the count is divided by 10000 and shown with one decimal: 12345 gives 1.2345,
// shown as 1.2. Smaller counts and an empty string pass through as they are.
TEST(NewsRowCount, LargeCountsShowInTenThousands) {
    const std::map<std::string, std::string> table = {
        {"9999", "9999"}, {"10000", "1.0万"}, {"12345", "1.2万"}, {"123456", "12.3万"}, {"", ""}};
    for (const auto& [count, shown] : table) EXPECT_EQ(XTTableViewCell::replyCount(count), shown) << count;
}

class NewsListTest : public kit::testing::TestCase {
  protected:
    NewsListTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", kBase);
        kit::Reachability::setNetworkAvailable(true);
    }
    ~NewsListTest() override {
        // Requests left open are dropped first, so that no reply is outstanding when the shared
        // application state is reset.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // A page as the information tab builds it, on a screen inside a navigation container.
    void show(int ads = 0) {
        host = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(host);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
        page = kit::make<XTListView>(kit::Rect(0, 0, 320, 460));
        host->view()->addSubview(page);
        for (int i = 1; i <= ads; ++i) {
            auto banner = kit::make<AdvertiseGallery>();
            banner->title = "广告" + std::to_string(i);
            banner->idStr = std::to_string(9000 + i);
            page->tempArrays.push_back(banner);
        }
        // The banners are in tempArrays before this call, as the ring in adScrollView is made from
        // them. By the end of show() two requests for page one are open, and answerFirstLoads()
        // counts on exactly that.
        page->headerViewData();
        page->addContentView();
        page->typeIdStr = "7";
        page->setupRefresh();
        page->webData("7");
        page->InformationView = host;
        driver = kit::testing::Driver(window);
    }

    // Builds one list item whose entityId is 9000 + id, so item(1) is read as "9001". Whatever is
    // passed as extra lands just before the closing brace and must begin with a comma to keep the
    // JSON valid.
    static std::string item(int id, const std::string& extra = "") {
        return R"({"title": "新闻)" + std::to_string(id) + R"(", "time": {"time": 1700000000000},
            "content": "<p>正文)" +
               std::to_string(id) + R"(</p>", "image_filename": "/upload/n.jpg",
            "entityId": )" +
               std::to_string(9000 + id) + R"(, "author": "编辑", "read_count": "12")" + extra + "}";
    }
    // A count of 0 gives a valid reply with an empty list, whatever the value of from.
    static std::string reply(int from, int count) {
        std::string list;
        for (int i = from; i < from + count; ++i) list += (list.empty() ? "" : ",") + item(i);
        return R"({"error": "-1", "msg": "", "list": [)" + list + "]}";
    }
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Answers both first-page loads of the page shown last.
    void answerFirstLoads(const std::string& body) {
        // The count is taken once, before replying, so requests sent in response to the first
        // reply cannot shift the second index. At least two requests must exist, or the
        // subtraction wraps around.
        const std::size_t count = transport->count();
        respond(count - 2, body);
        respond(count - 1, body);
    }
    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& news : page->dataSource) ids.push_back(news->newsId);
        return ids;
    }
    std::shared_ptr<kit::ViewController> top() const { return navigation->topViewController(); }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> host;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<XTListView> page;
};

TEST_F(NewsListTest, ARecordReadsItsItemAndMissingMembersReadEmpty) {
    const kit::Json full = kit::parseJson(item(1));
    const auto news = NewsObject::fromListItem(kit::Value(full));
    EXPECT_EQ(news->title, "新闻1");
    EXPECT_EQ(news->newsId, "9001");
    EXPECT_EQ(news->digest, "正文1");
    EXPECT_EQ(news->imageSRC, std::string(kBase) + "/upload/n.jpg");
    EXPECT_EQ(news->authorStr, "编辑");
    EXPECT_EQ(news->replyCount, "12");
    EXPECT_EQ(news->timeStr.size(), 10u);  // yyyy-MM-dd in the device's zone

    const kit::Json remote = kit::parseJson(R"({"image_filename": "https://cdn.test/a.png"})");
    EXPECT_EQ(NewsObject::fromListItem(kit::Value(remote))->imageSRC, "https://cdn.test/a.png");

    // Wrong types are treated like missing members: a time that is not an object and an array as
    // id both read as empty strings, and an image without a path gets no server prefix.
    const kit::Json bad = kit::parseJson(
        R"({"title": null, "time": "yesterday", "content": null, "image_filename": null, "entityId": [1]})");
    const auto empty = NewsObject::fromListItem(kit::Value(bad));
    EXPECT_EQ(empty->title, "");
    EXPECT_EQ(empty->timeStr, "");
    EXPECT_EQ(empty->digest, "");
    EXPECT_EQ(empty->imageSRC, "");
    EXPECT_EQ(empty->newsId, "");
}

TEST_F(NewsListTest, TheBannerGetsTheWrapAroundRing) {
    // With several ads the ring starts with a copy of the last and ends with a copy of the first,
    // so three become five. A single ad is not repeated.
    const std::map<int, std::vector<std::string>> table = {
        {0, {}}, {1, {"广告1"}}, {3, {"广告3", "广告1", "广告2", "广告3", "广告1"}}};
    for (const auto& [ads, ring] : table) {
        show(ads);
        std::vector<std::string> titles;
        for (const auto& banner : page->adScrollView->imageItems()) titles.push_back(banner->title);
        EXPECT_EQ(titles, ring) << ads;
        EXPECT_EQ(page->adScrollView->frame(), kit::Rect(0, 0, 320, 160));
        EXPECT_EQ(page->contentTableView->frame(), kit::Rect(0, 0, 320, 410));
        transport->abandonPending();
    }
}

TEST_F(NewsListTest, APageLoadsPageOneTwiceThenPagesOnFromAPullUp) {
    show();
    ASSERT_EQ(transport->count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(transport->request(i).parameter("OPT"), "131");
        EXPECT_EQ(transport->request(i).parameter("id"), "7");
        EXPECT_EQ(transport->request(i).parameter("currPage"), "1");
        EXPECT_EQ(transport->request(i).parameter("body"), "");
    }
    answerFirstLoads(reply(1, 3));
    // Both replies held the same three items, yet three rows remain: page one replaces the rows,
    // whereas page two below adds to them.
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"9001", "9002", "9003"}));

    ASSERT_TRUE(driver.loadMore(page->contentTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), "2");
    respond(2, reply(4, 1));
    EXPECT_EQ(shownIds().size(), 4u);
    // An empty later page leaves the rows; the next pull asks for the page after it.
    advance(2);
    ASSERT_TRUE(driver.loadMore(page->contentTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), "3");
    // The page number moves on even though this reply is empty, which is why the next pull asks
    // for page 4 and not for page 3 again.
    respond(3, reply(0, 0));
    EXPECT_EQ(shownIds().size(), 4u);
    advance(2);
    ASSERT_TRUE(driver.loadMore(page->contentTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), "4");
    respond(4, reply(5, 1));
    EXPECT_EQ(shownIds().size(), 5u);
    // A pull down starts again from page 1, and an empty page 1 empties the list.
    advance(2);
    ASSERT_TRUE(driver.pullToRefresh(page->contentTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), "1");
    respond(transport->count() - 1, reply(0, 0));
    EXPECT_TRUE(page->dataSource.empty());
    EXPECT_EQ(page->contentTableView->numberOfSections(), 0);
}

TEST_F(NewsListTest, RowsSitBelowAnInvisiblePlaceholderSection) {
    show();
    EXPECT_EQ(page->contentTableView->numberOfSections(), 0);
    answerFirstLoads(reply(1, 2));
    auto& table = *page->contentTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    // The placeholder row exists but takes no height, so the articles start at the top. Code that
    // maps a row to dataSource must therefore expect section 1.
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {0, 0}), 0);
    EXPECT_EQ(page->heightForRowAtIndexPath(table, {1, 1}), 95);
    table.layoutIfNeeded();
    auto placeholder = page->cellForRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(placeholder->reuseIdentifier(), "Cell");
    // An inset as wide as the table, with its negative on the other side, pushes the separator out
    // of view.
    EXPECT_EQ(placeholder->separatorInset.left, 320);
    EXPECT_EQ(placeholder->separatorInset.right, -320);

    auto cell = std::dynamic_pointer_cast<XTTableViewCell>(table.cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "新闻1");
    EXPECT_EQ(cell->digestLabel->text(), "正文1");
    EXPECT_EQ(cell->replyCountLabel->text(), "浏览数:12");
    // The title starts 5 pt after the image, at 13 + 75 + 5 = 93, and its width of 320 − 103 = 217
    // leaves 10 pt on the right.
    EXPECT_EQ(cell->showImageView->frame(), kit::Rect(13, 10, 75, 60));
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(93, 5, 320 - 103, 40));
    EXPECT_EQ(cell->replyCountLabel->frame(), kit::Rect(320 - 93, 77, 70, 20));

    cell->prepareForReuse();
    EXPECT_FALSE(cell->object);
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect());
}

TEST_F(NewsListTest, ReachingTheSecondToLastRowLoadsMoreOnlyPastFourRows) {
    for (const int rows : {4, 5}) {
        show();
        answerFirstLoads(reply(1, rows));
        page->contentTableView->layoutIfNeeded();
        // Counted after the layout, so requests set off by the layout itself do not matter. The
        // same cell is passed both times and just the index path changes: with five rows, row 2
        // loads nothing and row 3 asks for page 2; with four, neither does.
        const std::size_t before = transport->count();
        auto cell = page->contentTableView->cellForRowAtIndexPath({1, 0});
        ASSERT_TRUE(cell);
        page->willDisplayCell(*page->contentTableView, *cell, {1, rows - 3});
        EXPECT_EQ(transport->count(), before) << rows;
        page->willDisplayCell(*page->contentTableView, *cell, {1, rows - 2});
        if (rows == 4) {
            EXPECT_EQ(transport->count(), before);
        } else {
            ASSERT_EQ(transport->count(), before + 1);
            EXPECT_EQ(transport->last().parameter("currPage"), "2");
        }
        transport->abandonPending();
    }
}

TEST_F(NewsListTest, AFailedReloadShowsTheCachedFirstPageNotALaterOne) {
    show();
    answerFirstLoads(reply(1, 2));
    // Adds one row each from pages 2 and 3, with ids 9020 and 9030. After the failed reload they
    // must be gone, which shows that later pages do not overwrite the cached first one.
    for (int pageNumber = 2; pageNumber <= 3; ++pageNumber) {
        advance(2);
        ASSERT_TRUE(driver.loadMore(page->contentTableView));
        respond(transport->count() - 1, reply(pageNumber * 10, 1));
    }
    ASSERT_EQ(shownIds().size(), 4u);
    advance(2);
    ASSERT_TRUE(driver.pullToRefresh(page->contentTableView));
    transport->fail(transport->count() - 1, kit::Error::timedOut());
    drain();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"9001", "9002"}));
    EXPECT_FALSE(driver.banner().visible);
    // No time has passed since the failure, so a failed load ends the refresh at once, unlike a
    // good reply.
    EXPECT_FALSE(kit::RefreshHeader::of(*page->contentTableView)->isRefreshing());
}

TEST_F(NewsListTest, AFailedFirstLoadWithoutCacheShowsNothingAndAFailedLaterPageKeepsTheRows) {
    show();
    // The rows stay empty only if no first page is cached when the test begins.
    transport->fail(0, kit::Error::timedOut());
    drain();
    EXPECT_TRUE(page->dataSource.empty());
    EXPECT_FALSE(driver.banner().visible);

    // The other load of page 1 goes on: one load failing stops no other.
    EXPECT_FALSE(transport->wasCancelled(1));
    respond(1, reply(1, 2));
    advance(2);
    ASSERT_TRUE(driver.loadMore(page->contentTableView));
    transport->fail(transport->count() - 1, kit::Error::timedOut());
    drain();
    EXPECT_EQ(shownIds().size(), 2u);
    EXPECT_FALSE(kit::LoadMoreFooter::of(*page->contentTableView)->isRefreshing());
}

TEST_F(NewsListTest, OfflineAFirstLoadShowsTheCacheSilently) {
    show();
    answerFirstLoads(reply(1, 3));
    // Emptying the rows by hand makes sure that the three seen at the end come from the cache and
    // were not simply left standing.
    page->dataSource.clear();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(page->contentTableView));
    drain();
    EXPECT_EQ(shownIds().size(), 3u);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(NewsListTest, ARefusedReplyShowsItsMessageAndKeepsTheRows) {
    show();
    answerFirstLoads(reply(1, 2));
    advance(2);
    ASSERT_TRUE(driver.pullToRefresh(page->contentTableView));
    // A refusal is a delivered reply with another error code, so unlike a timeout it shows the
    // server's message. The refresh ends without waiting.
    respond(transport->count() - 1, R"({"error": "-3", "msg": "系统繁忙"})");
    EXPECT_EQ(shownIds().size(), 2u);
    EXPECT_EQ(driver.banner().text, "系统繁忙");
    EXPECT_FALSE(kit::RefreshHeader::of(*page->contentTableView)->isRefreshing());
}

TEST_F(NewsListTest, TheRefreshEndsOneAndAHalfSecondsAfterTheReply) {
    show();
    answerFirstLoads(reply(1, 2));
    advance(2);
    ASSERT_TRUE(driver.pullToRefresh(page->contentTableView));
    auto header = kit::RefreshHeader::of(*page->contentTableView);
    respond(transport->count() - 1, reply(1, 2));
    EXPECT_TRUE(header->isRefreshing());
    // The two steps enclose the limit: at 1.4 s the header still refreshes, and at 1.4 + 0.2 = 1.6
    // s it has stopped.
    advance(1.4);
    EXPECT_TRUE(header->isRefreshing());
    advance(0.2);
    EXPECT_FALSE(header->isRefreshing());
}

TEST_F(NewsListTest, BadListsShowTheEmptyCase) {
    // A list that is null, missing or not an array counts as empty, and members that are not
    // objects are skipped. The last entry shows that the error code may also be a number; it must
    // stay last and keep one row, because the checks after the loop read it.
    const std::vector<std::pair<std::string, std::size_t>> table = {
        {R"({"error": "-1", "list": null})", 0},
        {R"({"error": "-1", "list": "none"})", 0},
        {R"({"error": "-1"})", 0},
        {R"({"error": "-1", "list": [null, 3, "x"]})", 0},
        {R"({"error": -1, "list": [{"title": 5, "time": null, "read_count": 100000, "entityId": 9007}]})", 1},
    };
    for (const auto& [body, rows] : table) {
        show();
        answerFirstLoads(body);
        page->contentTableView->layoutIfNeeded();
        SCOPED_TRACE(body);
        EXPECT_EQ(page->dataSource.size(), rows);
        EXPECT_EQ(page->contentTableView->numberOfSections(), rows == 0 ? 0 : 2);
        transport->abandonPending();
    }
    const auto& odd = *page->dataSource.front();
    EXPECT_EQ(odd.newsId, "9007");
    EXPECT_EQ(odd.title, "5");
    EXPECT_EQ(odd.timeStr, "");
    auto cell =
        std::dynamic_pointer_cast<XTTableViewCell>(page->contentTableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->replyCountLabel->text(), "浏览数:10.0万");
}

TEST_F(NewsListTest, ARowAndABannerOpenTheirArticleOnTheScreensNavigation) {
    show(3);
    answerFirstLoads(reply(1, 2));
    ASSERT_TRUE(driver.tapRow(page->contentTableView, 1, 1));
    drain();
    auto detail = std::dynamic_pointer_cast<InfoNewsViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleString, "新闻2");
    EXPECT_EQ(detail->newsId, "9002");
    EXPECT_EQ(detail->typeStr, "返回");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    navigation->popViewController(false);
    drain();

    page->foucusImageFrame(*page->adScrollView, page->adScrollView->imageItems().at(1));
    drain();
    auto fromBanner = std::dynamic_pointer_cast<InfoNewsViewController>(top());
    ASSERT_TRUE(fromBanner);
    // Item 1 of the ring is the first ad, as item 0 is the copy of the last. Its id equals that of
    // the first news item, so the title is what proves that the banner was opened.
    EXPECT_EQ(fromBanner->titleString, "广告1");
    EXPECT_EQ(fromBanner->newsId, "9001");
    EXPECT_EQ(fromBanner->typeStr, "");
}

}  // namespace
}  // namespace news_list_test
}  // namespace mw

/*
 * Tests a screen that shows event records as a vertical strip of pictures, loaded page by page
 * with request 149. The fixture presents the screen inside a navigation container, which sends the
 * request for page 1, and the tests answer it, pull up for more or pull down to start over. Ids
 * and pictures must stay in step, because a tapped picture opens the article of the record at the
 * same position. Failures must end the refresh and leave the pictures alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "info/info_news_view_controller.h"
#include "info/special_events_view_controller.h"
#include "info_page_fixture.h"
#include "kit/net/reachability.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"

namespace mw {
namespace special_events_test {
namespace {

using Json = kit::Json;

// Builds a successful page from pairs of id and picture. The picture is JSON so that it can be
// null, and an empty list still gives a "records" key with an empty array.
Json records(std::initializer_list<std::pair<std::string, Json>> entries) {
    Json list = Json::array();
    for (const auto& [id, picture] : entries)
        list.push_back({{"entityId", id}, {"image_filename2", picture}});
    return {{"error", "-1"}, {"records", list}};
}

// The screen is made by its member initializer, before the constructor body wraps and presents it.
// The drain sends the first request, so a test starts with page 1 waiting for its answer.
class SpecialEventsTest : public testing::InfoPageTest {
  protected:
    SpecialEventsTest() {
        container = kit::make<BaseNavigationVC>(screen);
        root->presentViewController(container, false);
        drain();
    }
    // Reads the newest request, so at least one must have been sent.
    std::string currPageSent() const { return sent().back().at("currPageStr"); }
    // Keeps the image views among the scroll view's children, in their order there, and passes
    // over other kinds of view.
    std::vector<std::shared_ptr<kit::ImageView>> pictures() const {
        std::vector<std::shared_ptr<kit::ImageView>> out;
        for (const auto& view : screen->scrollView->subviews()) {
            if (auto picture = std::dynamic_pointer_cast<kit::ImageView>(view)) out.push_back(picture);
        }
        return out;
    }
    // Asks the image loader which address it recorded for the view, so no picture has to be
    // downloaded. No record gives an empty text, which is how a null picture shows up.
    std::string address(const std::shared_ptr<kit::ImageView>& picture) const {
        const auto record = kit::ImageLoader::record(*picture);
        return record ? record->url : std::string();
    }

    std::shared_ptr<SpecialEventsViewController> screen = kit::make<SpecialEventsViewController>();
    std::shared_ptr<BaseNavigationVC> container;
};

TEST_F(SpecialEventsTest, ThreeRecordsMakeAStripOfPictures) {
    EXPECT_EQ(container->navigationBar()->displayedTitle(), "资讯公告");
    EXPECT_EQ(container->navigationBar()->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 18));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "149"}, {"body", ""}, {"currPageStr", "1"}}));
    EXPECT_EQ(screen->scrollView->contentSize(), (kit::Size{375, 510}));

    answer("149", records({{"9001", "/images/banner1.png"},
                           {"9002", "https://cdn.example.com/e.png"},
                           {"9003", nullptr}}));
    const auto shown = pictures();
    ASSERT_EQ(shown.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The pictures start at 10 and follow each other every 120 points, so the three lie at 10,
        // 130 and 250.
        EXPECT_EQ(shown[i]->frame(), kit::Rect(0, 10 + 120 * i, 375, 120)) << i;
        EXPECT_EQ(shown[i]->tag, i);
    }
    // The content height counts 130 for each picture, not 120: three give 390, although the last
    // picture ends at 370.
    EXPECT_EQ(screen->scrollView->contentSize().height, 390);
    // A path is joined to the server's address, a full address is kept as it is, and a null
    // picture loads nothing. That third view still takes its place in the strip and can be tapped.
    EXPECT_EQ(address(shown[0]), "http://server.test/images/banner1.png");
    EXPECT_EQ(address(shown[1]), "https://cdn.example.com/e.png");
    EXPECT_EQ(address(shown[2]), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->scrollView)->isRefreshing());

    // The third picture opens the third record's article.
    ASSERT_TRUE(driver.tap(shown[2]));
    drain();
    auto news = std::dynamic_pointer_cast<InfoNewsViewController>(container->topViewController());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->newsId, "9003");
    EXPECT_EQ(news->typeStr, "返回");
    EXPECT_EQ(news->titleString, "");
}

TEST_F(SpecialEventsTest, PullUpAppendsAndPullDownReplaces) {
    answer("149", records({{"9001", "/images/banner1.png"}, {"9002", "/images/banner2.png"}}));
    ASSERT_TRUE(driver.loadMore(screen->scrollView));
    drain();
    EXPECT_EQ(currPageSent(), "2");
    answer("149", records({{"9003", "/images/banner3.png"}}));
    // The new page's id goes after the earlier ones, and its picture lands third, at 10 + 2 * 120
    // = 250.
    EXPECT_EQ(screen->idsArr, (std::vector<std::string>{"9001", "9002", "9003"}));
    EXPECT_EQ(pictures().size(), 3u);
    EXPECT_EQ(pictures()[2]->frame().y(), 250);

    // An empty page (or one without records) changes nothing, and the next
    // pull-up asks for the page after it.
    ASSERT_TRUE(driver.loadMore(screen->scrollView));
    drain();
    EXPECT_EQ(currPageSent(), "3");
    answer("149", records({}));
    ASSERT_TRUE(driver.loadMore(screen->scrollView));
    drain();
    EXPECT_EQ(currPageSent(), "4");
    answer("149", {{"error", "-1"}});
    EXPECT_EQ(pictures().size(), 3u);
    ASSERT_TRUE(driver.loadMore(screen->scrollView));
    drain();
    EXPECT_EQ(currPageSent(), "5");
    answer("149", records({{"9004", "/images/banner4.png"}}));
    EXPECT_EQ(screen->idsArr, (std::vector<std::string>{"9001", "9002", "9003", "9004"}));

    // A pull-down whose reply is empty keeps the pictures; one with records replaces them.
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    drain();
    // A pull-down starts again at page 1, although the last pull-up had asked for page 5.
    EXPECT_EQ(currPageSent(), "1");
    answer("149", records({}));
    EXPECT_EQ(pictures().size(), 4u);
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    drain();
    answer("149", records({{"9010", "/images/banner4.png"}}));
    EXPECT_EQ(screen->idsArr, (std::vector<std::string>{"9010"}));
    ASSERT_EQ(pictures().size(), 1u);
    // After a replacement the layout starts again from the top, so the single picture is at 10 and
    // the content height is back to 130.
    EXPECT_EQ(pictures()[0]->frame().y(), 10);
    EXPECT_EQ(screen->scrollView->contentSize().height, 130);
}

// Goes through a refusal, a transport failure, a reply whose records are not a list, and a missing
// network. A refusal and a missing network show a banner, while a transport failure stays silent.
TEST_F(SpecialEventsTest, FailuresEndTheRefreshAndKeepThePictures) {
    answer("149", records({{"9001", "/images/banner1.png"}}));
    ASSERT_TRUE(driver.loadMore(screen->scrollView));
    drain();
    answer("149", refused("活动整理中"));
    EXPECT_EQ(bannerText(), "活动整理中");
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->scrollView)->isRefreshing());
    EXPECT_EQ(pictures().size(), 1u);

    // The refusal's banner is removed first, so that the empty text below shows that the transport
    // failure added none.
    kit::Banner::shared()->dismiss();
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    drain();
    failTransport("149");
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->scrollView)->isRefreshing());

    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    drain();
    // The reply counts as successful but its "records" is a text, which must neither replace nor
    // clear the picture already shown.
    answer("149", {{"error", "-1"}, {"records", "none"}});
    EXPECT_EQ(pictures().size(), 1u);

    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->scrollView));
    drain();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->scrollView)->isRefreshing());
}

// The first request is left unanswered, so leaving has something to cancel, and the cancellation
// must not show a banner. The clock moves one second to let the dismissal finish.
TEST_F(SpecialEventsTest, BackDismissesAndCancels) {
    ASSERT_TRUE(driver.tap(container->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(wasCancelled("149"));
    EXPECT_EQ(bannerText(), "");
}

}  // namespace
}  // namespace special_events_test
}  // namespace mw

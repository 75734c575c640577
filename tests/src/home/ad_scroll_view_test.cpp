#include "home/ad_scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"

namespace mw {
namespace ad_scroll_view_test {
namespace {

constexpr double kWidth = 375;
constexpr double kHeight = 160;

// Hears the taps.
class TapLog : public FocusImageFrameDelegate {
  public:
    void foucusImageFrame(AdScrollView&, const std::shared_ptr<AdvertiseGallery>& item) override {
        titles.push_back(item->title);
    }
    std::vector<std::string> titles;
};

std::shared_ptr<AdvertiseGallery> banner(const std::string& title, const std::string& image = "") {
    auto item = kit::make<AdvertiseGallery>();
    item->title = title;
    item->image = image.empty() ? "http://server.test/ads/" + title + ".jpg" : image;
    return item;
}

// The ring the owner hands over for these banners: last, all, first.
AdScrollView::Ring ringOf(const std::vector<std::string>& titles) {
    AdScrollView::Ring banners;
    for (const auto& title : titles) banners.push_back(banner(title));
    if (banners.size() < 2) return banners;
    AdScrollView::Ring ring{banners.back()};
    ring.insert(ring.end(), banners.begin(), banners.end());
    ring.push_back(banners.front());
    return ring;
}

class AdScrollViewTest : public kit::testing::TestCase {
  protected:
    AdScrollViewTest() { kit::Application::shared().reset(); }
    ~AdScrollViewTest() override { kit::Application::shared().reset(); }

    // A carousel in a window, as a user sees it.
    std::shared_ptr<AdScrollView> show(AdScrollView::Ring ring, bool isAuto = true) {
        auto carousel =
            kit::make<AdScrollView>(kit::Rect(0, 0, kWidth, kHeight), taps, std::move(ring), isAuto);
        window = kit::make<kit::Window>();
        window->addSubview(carousel);
        window->makeKeyAndVisible();
        return carousel;
    }

    static int page(const AdScrollView& carousel) {
        return static_cast<int>(carousel.scrollView->contentOffset().x / kWidth);
    }
    static int dot(const AdScrollView& carousel) { return carousel.pageControl->currentPage(); }
    // The title a tap on the carousel reports; "(none)", or why the tap was refused.
    std::string tapTitle(const std::shared_ptr<AdScrollView>& carousel) {
        taps->titles.clear();
        kit::testing::Driver driver;
        if (!driver.tap(carousel->scrollView)) return "(refused: " + driver.lastRefusal() + ")";
        return taps->titles.empty() ? "(none)" : taps->titles.back();
    }

    std::shared_ptr<TapLog> taps = std::make_shared<TapLog>();
    std::shared_ptr<kit::Window> window;
};

TEST_F(AdScrollViewTest, ThreeBannersAdvanceEveryFiveSecondsAndWrapToTheFirst) {
    auto carousel = show(ringOf({"A", "B", "C"}));
    EXPECT_EQ(carousel->scrollView->contentSize(), (kit::Size{5 * kWidth, kHeight}));
    EXPECT_EQ(carousel->pageControl->numberOfPages(), 3);
    // A fresh carousel rests on the copy of the last banner with the first dot lit.
    EXPECT_EQ(page(*carousel), 0);
    EXPECT_EQ(dot(*carousel), 0);
    EXPECT_EQ(tapTitle(carousel), "C");

    struct Step {
        int page;
        int dot;
        const char* banner;
    };
    const Step steps[] = {{1, 0, "A"}, {2, 1, "B"}, {3, 2, "C"}, {1, 0, "A"}, {2, 1, "B"}};
    int before = 0;
    for (const auto& step : steps) {
        advance(4.9);
        EXPECT_EQ(page(*carousel), before);
        advance(0.1);
        EXPECT_EQ(page(*carousel), step.page) << step.banner;
        EXPECT_EQ(dot(*carousel), step.dot) << step.banner;
        EXPECT_EQ(tapTitle(carousel), step.banner);
        before = step.page;
    }
}

TEST_F(AdScrollViewTest, DragsWrapBackAndSettleOnPages) {
    auto carousel = show(ringOf({"A", "B", "C"}), false);
    kit::testing::Driver driver;
    auto strip = carousel->scrollView;

    // Back past the copy of the last banner: the last banner, last dot.
    driver.scroll(strip, {kWidth, 0});
    ASSERT_TRUE(driver.drag(strip, {-kWidth, 0}, {-300, 0}));
    EXPECT_EQ(page(*carousel), 3);
    EXPECT_EQ(dot(*carousel), 2);

    // On past the copy of the first banner: the first banner.
    ASSERT_TRUE(driver.drag(strip, {kWidth, 0}, {300, 0}));
    EXPECT_EQ(strip->contentOffset().x, kWidth);
    EXPECT_EQ(dot(*carousel), 0);

    // Let go in the middle of page 1: the strip settles on page 2.
    ASSERT_TRUE(driver.drag(strip, {kWidth / 2, 0}));
    EXPECT_EQ(strip->contentOffset().x, 2 * kWidth);
    EXPECT_EQ(dot(*carousel), 1);

    // Let go right on a page with no momentum: the carousel moves on a page.
    ASSERT_TRUE(driver.drag(strip, {0, 0}));
    EXPECT_EQ(strip->contentOffset().x, 3 * kWidth);
    EXPECT_EQ(dot(*carousel), 2);
    EXPECT_FALSE(carousel->isAdvancing());
}

TEST_F(AdScrollViewTest, OneOrNoBanners) {
    auto one = show(ringOf({"A"}));
    EXPECT_EQ(one->imageViews.size(), 1u);
    EXPECT_EQ(one->pageControl->numberOfPages(), 1);
    EXPECT_FALSE(one->isAdvancing());
    advance(12);
    EXPECT_EQ(one->scrollView->contentOffset().x, 0);
    EXPECT_EQ(tapTitle(one), "A");

    auto none = show({});
    EXPECT_TRUE(none->imageViews.empty());
    EXPECT_EQ(none->pageControl->numberOfPages(), 0);
    EXPECT_EQ(none->scrollView->contentSize().width, 0);
    EXPECT_EQ(tapTitle(none), "(none)");
}

TEST_F(AdScrollViewTest, PagesShowTheBannerPicturesWithThePlaceholderUntilTheyArrive) {
    AdScrollView::Ring ring = ringOf({"A", "B"});
    ring[1]->image.clear();  // "A", which the ring holds twice
    auto carousel = show(ring);
    ASSERT_EQ(carousel->imageViews.size(), 4u);
    const std::vector<std::string> urls{"http://server.test/ads/B.jpg", "", "http://server.test/ads/B.jpg",
                                        ""};
    for (std::size_t i = 0; i < urls.size(); ++i) {
        const auto& page = carousel->imageViews[i];
        EXPECT_EQ(page->frame(), kit::Rect(i * kWidth, 0, kWidth, kHeight)) << i;
        EXPECT_EQ(page->contentMode, kit::ContentMode::ScaleToFill);
        EXPECT_TRUE(page->clipsToBounds);
        auto record = kit::ImageLoader::record(*page);
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(record->url, urls[i]) << i;
        EXPECT_EQ(record->placeholder, "news_image_default");
        ASSERT_NE(page->image, nullptr) << i;
        EXPECT_EQ(page->image->name(), "news_image_default");
    }
    EXPECT_EQ(carousel->pageControl->frame(), kit::Rect(0, kHeight - 26, kWidth, 10));
    EXPECT_EQ(carousel->pageControl->currentPageIndicatorTintColor, (kit::Color{1, 0.5, 0, 1}));
}

TEST_F(AdScrollViewTest, ANewRingKeepsTheRhythmAndTheOffset) {
    auto carousel = show(ringOf({"A", "B", "C"}));
    advance(3);
    // The cached page, then the fresh reply: the ring is rebuilt, the clock is not reset.
    carousel->changeImageViewsContent(ringOf({"X", "Y", "Z"}));
    advance(2);
    EXPECT_EQ(page(*carousel), 1);
    EXPECT_EQ(tapTitle(carousel), "X");
    advance(5);
    EXPECT_EQ(page(*carousel), 2);
    carousel->changeImageViewsContent(ringOf({"X", "Y", "Z"}));
    EXPECT_EQ(page(*carousel), 2);

    // A shorter ring does not leave the strip past its end.
    advance(5);
    ASSERT_EQ(page(*carousel), 3);
    carousel->changeImageViewsContent(ringOf({"Q"}));
    EXPECT_EQ(carousel->scrollView->contentOffset().x, 0);
    EXPECT_EQ(tapTitle(carousel), "Q");
    // and stops the advance at its next turn, where a longer one starts it afresh.
    advance(5);
    EXPECT_FALSE(carousel->isAdvancing());
    EXPECT_EQ(carousel->scrollView->contentOffset().x, 0);
    carousel->changeImageViewsContent(ringOf({"A", "B"}));
    EXPECT_TRUE(carousel->isAdvancing());
    advance(5);
    EXPECT_EQ(tapTitle(carousel), "A");
}

TEST_F(AdScrollViewTest, ScrollToIndexGoesToTheBannerOrTheLast) {
    auto carousel = show(ringOf({"A", "B", "C"}), false);
    carousel->scrollToIndex(1);
    EXPECT_EQ(page(*carousel), 2);
    EXPECT_EQ(dot(*carousel), 1);
    carousel->scrollToIndex(7);
    EXPECT_EQ(page(*carousel), 3);
    EXPECT_EQ(dot(*carousel), 2);
}

TEST_F(AdScrollViewTest, TheAdvanceDoesNotKeepTheCarouselAlive) {
    std::weak_ptr<AdScrollView> weak;
    {
        auto carousel = kit::make<AdScrollView>(kit::Rect(0, 0, kWidth, kHeight), taps, ringOf({"A", "B"}));
        ASSERT_TRUE(carousel->isAdvancing());
        weak = carousel;
    }
    EXPECT_TRUE(weak.expired());
    advance(10);  // nothing left to fire
    EXPECT_EQ(kit::RunLoop::main().pendingCount(), 0u);
}

}  // namespace
}  // namespace ad_scroll_view_test
}  // namespace mw

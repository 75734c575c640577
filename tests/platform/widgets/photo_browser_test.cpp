/*
 * Opens a PhotoBrowser over a key window and checks its paging, loading and closing. open() builds
 * the photo list from url(), and loadedPages() asks ImageLoader which page views have a load on
 * record, so lazy loading is checked without any picture arriving. The driver's swipes and taps
 * then move or close the browser, and the tests compare its index, URL and pager offset.
 */
#include "kit/widgets/photo_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"

namespace kit {
namespace photo_browser_test {
namespace {

class PhotoBrowserTest : public testing::TestCase {
  protected:
    void SetUp() override {
        // show() is given no window, and the browser is expected in this one, so it has to be key
        // and visible before open() is called.
        window->setRootViewController(make<ViewController>());
        window->makeKeyAndVisible();
    }

    std::shared_ptr<PhotoBrowser> open(int count, int index) {
        std::vector<PhotoBrowser::Photo> photos;
        for (int i = 0; i < count; ++i) photos.push_back({url(i), source});
        auto browser = make<PhotoBrowser>();
        browser->setPhotos(std::move(photos));
        // The index is passed on as it came, after the photos are set, so a value such as 7 of 3
        // reaches the browser unchanged.
        browser->setCurrentPhotoIndex(index);
        browser->show();
        return browser;
    }
    static std::string url(int i) { return "http://host.test/upload/p" + std::to_string(i) + ".jpg"; }
    // Which pages have asked the image loader for their photo.
    std::vector<int> loadedPages(const PhotoBrowser& browser) const {
        std::vector<int> pages;
        for (int i = 0; i < static_cast<int>(browser.photos().size()); ++i) {
            // The view is dereferenced for each photo, so imageViewAt() must return a view even
            // for pages that have loaded nothing.
            if (auto record = ImageLoader::record(*browser.imageViewAt(i))) {
                EXPECT_EQ(record->url, url(i));
                pages.push_back(i);
            }
        }
        return pages;
    }

    std::shared_ptr<Window> window = make<Window>(Application::shared().mainScreenBounds());
    std::shared_ptr<View> source = make<View>(Rect(15, 10, 60, 60));
    testing::Driver driver;
};

TEST_F(PhotoBrowserTest, OpensFullScreenAtTheGivenPhoto) {
    auto browser = open(5, 2);
    ASSERT_TRUE(browser->isShown());
    EXPECT_EQ(browser->superview(), window);
    EXPECT_EQ(window->subviews().back(), browser);
    EXPECT_EQ(browser->frame(), window->bounds());
    EXPECT_EQ(browser->currentPhotoIndex(), 2);
    EXPECT_EQ(browser->currentPhotoURL(), url(2));
    EXPECT_EQ(browser->pager()->contentOffset().x, 2 * window->bounds().width());
    EXPECT_EQ(browser->photos()[2].sourceView.lock(), source);
    // Opening at 2 loads that page and its two neighbours; pages 0 and 4 stay untouched until the
    // user comes nearer.
    EXPECT_EQ(loadedPages(*browser), (std::vector<int>{1, 2, 3}));

    const Json dump = browser->dump();
    EXPECT_EQ(dump["class"], "PhotoBrowser");
    EXPECT_EQ(dump["index"], 2);
    EXPECT_EQ(dump["url"], url(2));
    EXPECT_EQ(dump["photos"], 5);
}

TEST_F(PhotoBrowserTest, SwipesTurnOnePageAtATimeWithinThePhotos) {
    auto browser = open(4, 2);
    ASSERT_TRUE(driver.swipePhoto(browser, true));
    EXPECT_EQ(browser->currentPhotoIndex(), 3);
    EXPECT_EQ(browser->currentPhotoURL(), url(3));
    // Past the last photo the page springs back.
    ASSERT_TRUE(driver.swipePhoto(browser, true));
    // The swipe returned true although the page stayed, so the result tells that the gesture was
    // taken, not that the page turned.
    EXPECT_EQ(browser->currentPhotoIndex(), 3);
    EXPECT_EQ(browser->pager()->contentOffset().x, 3 * window->bounds().width());

    ASSERT_TRUE(driver.swipePhoto(browser, false));
    ASSERT_TRUE(driver.swipePhoto(browser, false));
    ASSERT_TRUE(driver.swipePhoto(browser, false));
    EXPECT_EQ(browser->currentPhotoIndex(), 0);
    EXPECT_EQ(browser->currentPhotoURL(), url(0));
    // Opening at 2 covers pages 1 to 3, and swiping back towards the start adds page 0. Records of
    // pages left behind remain.
    EXPECT_EQ(loadedPages(*browser), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PhotoBrowserTest, AnIndexOutsideThePhotosStartsAtTheNearestEnd) {
    EXPECT_EQ(open(3, 7)->currentPhotoURL(), url(2));
    EXPECT_EQ(open(3, -1)->currentPhotoURL(), url(0));
}

TEST_F(PhotoBrowserTest, ATapClosesIt) {
    auto browser = open(2, 0);
    ASSERT_TRUE(driver.tap(browser->imageViewAt(0)));
    EXPECT_FALSE(browser->isShown());
    EXPECT_EQ(driver.find<PhotoBrowser>(), nullptr);
    // The test still holds the browser, so this swipe is refused because the browser is closed,
    // not because the object is gone.
    EXPECT_FALSE(driver.swipePhoto(browser, true));
}

}  // namespace
}  // namespace photo_browser_test
}  // namespace kit

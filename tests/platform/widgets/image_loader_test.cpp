#include "kit/widgets/image_loader.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"

namespace kit {
namespace image_loader_test {

class ImageLoaderTest : public testing::TestCase {
  protected:
    void SetUp() override { ImageLoader::reset(); }
    void TearDown() override { ImageLoader::reset(); }
};

TEST_F(ImageLoaderTest, RecordsAddressAndShowsThePlaceholderWithoutFetching) {
    auto view = make<ImageView>(Rect(0, 0, 70, 70));
    ImageLoader::setImage(*view, "http://example.invalid/a.png", "hud_error");
    auto record = ImageLoader::record(*view);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->url, "http://example.invalid/a.png");
    EXPECT_EQ(record->placeholder, "hud_error");
    EXPECT_FALSE(record->loaded);
    ASSERT_NE(view->image, nullptr);
    EXPECT_EQ(view->image->name(), "hud_error");
    EXPECT_FALSE(ImageLoader::isFetchingEnabled());
    advance(10);
    EXPECT_EQ(view->image->name(), "hud_error");

    // A later address replaces the record; a missing placeholder shows nothing.
    ImageLoader::setImage(*view, "", "no_such_image");
    EXPECT_EQ(ImageLoader::record(*view)->url, "");
    EXPECT_EQ(view->image, nullptr);
}

TEST_F(ImageLoaderTest, ButtonSlotsAreRecordedApart) {
    auto button = make<Button>(Rect(52, 50, 56, 56));
    ImageLoader::setBackgroundImage(*button, "http://example.invalid/head.jpg", "hud_success");
    ImageLoader::setImage(*button, "http://example.invalid/icon.jpg", std::nullopt,
                          ControlState::Highlighted);
    const auto records = ImageLoader::records(*button);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].slot, ImageLoader::Slot::ButtonBackground);
    EXPECT_EQ(records[1].state, ControlState::Highlighted);
    EXPECT_EQ(ImageLoader::record(*button)->url, "http://example.invalid/icon.jpg");
    ASSERT_NE(button->backgroundImageForState(ControlState::Normal), nullptr);
    EXPECT_EQ(button->backgroundImageForState(ControlState::Normal)->name(), "hud_success");
}

TEST_F(ImageLoaderTest, AViewThatIsGoneHasNoRecord) {
    auto view = make<ImageView>();
    ImageLoader::setImage(*view, "http://example.invalid/a.png");
    const View* raw = view.get();
    view.reset();
    auto other = make<ImageView>();
    EXPECT_FALSE(ImageLoader::record(*other));
    (void)raw;
}

// With fetching on, the picture at the address replaces the placeholder and
// its bytes stay in the cache for whatever shows real pictures; a failed
// fetch keeps the placeholder and leaves no bytes behind.
TEST_F(ImageLoaderTest, AFetchedPictureShowsAndKeepsItsBytes) {
    testing::ScopedScriptedTransport transport;
    ImageLoader::setFetchingEnabled(true);
    auto view = make<ImageView>(Rect(0, 0, 70, 70));
    ImageLoader::setImage(*view, "http://127.0.0.1:1/banner1.png", "hud_error");
    ImageLoader::setImage(*make<ImageView>(), "http://127.0.0.1:1/missing.png", "hud_error");
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).address, "http://127.0.0.1:1/banner1.png");
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"));

    const std::string png("\x89PNG\r\n\x1a\n-bytes", 14);
    transport->respond(0, 200, "image/png", png);
    transport->respond(1, 404, "text/plain", "no such picture");
    drain();
    EXPECT_EQ(view->image->name(), "http://127.0.0.1:1/banner1.png");
    EXPECT_TRUE(ImageLoader::record(*view)->loaded);
    EXPECT_EQ(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"), png);
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/missing.png"));

    ImageLoader::reset();
    EXPECT_FALSE(ImageLoader::imageData("http://127.0.0.1:1/banner1.png"));
}

}  // namespace image_loader_test
}  // namespace kit

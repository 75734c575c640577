#include "kit/widgets/image_loader.h"

#include <gtest/gtest.h>

#include "kit/testing/environment.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"

namespace kit {
namespace {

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

}  // namespace
}  // namespace kit

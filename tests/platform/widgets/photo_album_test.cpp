/*
 * Checks the album's three sample photos, one successful save and two failing ones. A save reports
 * through a completion that appends to the fixture's reports, and nothing lands there until
 * drain() runs the main loop, so the saving tests write first, drain, and only then read the
 * reports.
 */
#include "kit/widgets/photo_album.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/testing/environment.h"
#include "kit/ui/image.h"

namespace kit {
namespace photo_album_test {
namespace {

struct Report {
    std::shared_ptr<const Image> image;
    std::optional<Error> error;
};

class PhotoAlbumTest : public testing::TestCase {
  protected:
    PhotoAlbum::Completion recorder() {
        // The lambda keeps a plain this, so pending reports have to be drained while the fixture
        // is still alive.
        return [this](const std::shared_ptr<const Image>& image, const std::optional<Error>& error) {
            reports.push_back({image, error});
        };
    }
    std::vector<Report> reports;
};

TEST_F(PhotoAlbumTest, TheLibraryOffersTheSamplePhotosInFileNameOrder) {
    const auto samples = PhotoAlbum::samplePhotos();
    ASSERT_EQ(samples.size(), 3u);
    const struct {
        const char* name;
        Size size;
    } expected[] = {{"harbour.jpg", {64, 48}}, {"meadow.jpg", {48, 64}}, {"sunset.png", {40, 40}}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i]->name(), expected[i].name);
        EXPECT_TRUE(samples[i]->hasPixels()) << expected[i].name;
        EXPECT_EQ(samples[i]->size(), expected[i].size) << expected[i].name;
    }
    // The elements are pointers and compare by address: photos() has to hand out the same Image
    // objects as samplePhotos(), and nothing else before a save.
    EXPECT_EQ(PhotoAlbum::photos(), samples);
}

TEST_F(PhotoAlbumTest, ASavedPictureIsReportedOnTheMainLoopAndJoinsTheLibrary) {
    const auto picture = Image::withBitmap(Bitmap{2, 2, std::vector<std::uint8_t>(16, 255)}, 1, "qr");
    PhotoAlbum::writeImage(picture, recorder());
    EXPECT_TRUE(reports.empty());
    drain();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].image, picture);
    EXPECT_FALSE(reports[0].error);
    EXPECT_EQ(PhotoAlbum::savedImages(), (std::vector<std::shared_ptr<const Image>>{picture}));
    EXPECT_EQ(PhotoAlbum::photos().back(), picture);
    EXPECT_EQ(PhotoAlbum::photos().size(), PhotoAlbum::samplePhotos().size() + 1);
}

TEST_F(PhotoAlbumTest, DeniedAccessOrNoPictureReportsAnErrorAndSavesNothing) {
    const auto picture = Image::named("hud_success");
    PhotoAlbum::setAccessDenied(true);
    PhotoAlbum::writeImage(picture, recorder());
    // Access is allowed again before drain(), yet the first report still carries AccessDenied: the
    // outcome is fixed when writeImage is called, not when it is delivered. It also leaves the
    // null picture as the one reason for the second failure.
    PhotoAlbum::setAccessDenied(false);
    PhotoAlbum::writeImage(nullptr, recorder());
    drain();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].image, picture);
    ASSERT_TRUE(reports[0].error);
    EXPECT_EQ(reports[0].error->domain, PhotoAlbum::kErrorDomain);
    EXPECT_EQ(reports[0].error->code, PhotoAlbum::AccessDenied);
    ASSERT_TRUE(reports[1].error);
    EXPECT_EQ(reports[1].error->code, PhotoAlbum::NoImage);
    EXPECT_TRUE(PhotoAlbum::savedImages().empty());
}

}  // namespace
}  // namespace photo_album_test
}  // namespace kit

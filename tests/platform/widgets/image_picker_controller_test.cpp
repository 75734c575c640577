/*
 * Tests the image picker through a screen that presents it, acts as its delegate and keeps the
 * answers. A test presents a picker, advances the clock by one transition so that it is up, then
 * picks or cancels through ImagePickerTester or the driver's touches. The answer reaches the
 * screen during that call, while the picker goes only after a further transition, so the tests
 * advance again before they expect no picker or present the next one. They check which picture and
 * crop come back, what the view dump says and whether the cancel title can be read on its page.
 */
#include "kit/widgets/image_picker_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/window.h"
#include "kit/widgets/photo_album.h"
#include "kit/widgets/view_dump.h"

namespace kit {
namespace image_picker_controller_test {
namespace {

using testing::ImagePickerTester;

// How far apart two colours read (1 the same, 21 black on white).
double contrast(const Color& one, const Color& other) {
    auto luminance = [](const Color& colour) {
        // Undoes the sRGB curve, since light adds up only in linear values: 0.5 becomes ((0.5 +
        // 0.055) / 1.055)^2.4, about 0.214. Near black the curve is a straight line, hence the
        // division by 12.92.
        auto linear = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // Taking the larger luminance over the smaller makes the order of the arguments irrelevant.
    // The 0.05 keeps black from dividing by zero and sets the top of the range: white on black
    // gives 1.05 / 0.05 = 21, a 0.5 grey on white 1.05 / 0.264, about 3.98.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A screen that offers a picker and keeps what it reports, dismissing the
// picker on either answer as the client's screens do.
class Screen : public ViewController, public ImagePickerControllerDelegate {
  public:
    // Returns while the transition is still running, so callers advance by transitionDuration
    // before they touch the picker. Source, editing and delegate are set before presenting, so the
    // picker has them when it comes up.
    std::shared_ptr<ImagePickerController> presentPicker(ImagePickerSourceType source, bool editing) {
        auto picker = make<ImagePickerController>();
        picker->sourceType = source;
        picker->allowsEditing = editing;
        picker->delegate = sharedAs<Screen>();
        presentViewController(picker, true);
        return picker;
    }
    void imagePickerController(ImagePickerController& picker, const ImagePickerInfo& info) override {
        // Keeps a copy, so the tests can read the answer after the picker has gone.
        picked.push_back(info);
        picker.dismissViewController(true);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
        ++cancels;
        picker.dismissViewController(true);
    }

    std::vector<ImagePickerInfo> picked;
    int cancels = 0;
};

class ImagePickerControllerTest : public testing::TestCase {
  protected:
    void SetUp() override {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    // A transition still running holds its controllers until it ends.
    void TearDown() override { advance(ViewController::transitionDuration); }

    std::shared_ptr<Screen> screen = make<Screen>();
    std::shared_ptr<Window> window = make<Window>(Application::shared().mainScreenBounds());
};

TEST_F(ImagePickerControllerTest, TheCameraIsOffInTheApplicationAndTheLibraryAlwaysThere) {
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::SavedPhotosAlbum));
    ImagePickerController::setCameraAvailable(true);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
}

TEST_F(ImagePickerControllerTest, WithEditingTheCropGivesTheEditedPicture) {
    auto picker = screen->presentPicker(ImagePickerSourceType::PhotoLibrary, true);
    advance(ViewController::transitionDuration);
    EXPECT_EQ(ImagePickerTester::shown(), picker);
    EXPECT_EQ(dumpControllerTree(*screen)["presented"]["class"], "UIImagePickerController");

    // The crop lies off the centre, so a picker that ignored it and used its own centred square
    // would fail the checks below.
    ASSERT_TRUE(ImagePickerTester::pickPhoto(0, Rect(10, 4, 30, 30)));
    ASSERT_EQ(screen->picked.size(), 1u);
    const auto& info = screen->picked[0];
    const auto original = PhotoAlbum::photos()[0];
    EXPECT_EQ(info.originalImage, original);
    ASSERT_NE(info.editedImage, nullptr);
    EXPECT_EQ(info.cropRect, Rect(10, 4, 30, 30));
    EXPECT_EQ(info.editedImage->pixelWidth(), 30);
    EXPECT_EQ(info.editedImage->pixelHeight(), 30);
    EXPECT_EQ(info.editedImage->pixelAt(0, 0), original->pixelAt(10, 4));
    // The crop starts at (10, 4), so its last pixel (29, 29) is (10 + 29, 4 + 29) = (39, 33) of
    // the original. Together with the first pixel this shows that the picture was cut out, not
    // scaled.
    EXPECT_EQ(info.editedImage->pixelAt(29, 29), original->pixelAt(39, 33));

    // The delegate dismissed it.
    advance(ViewController::transitionDuration);
    EXPECT_EQ(ImagePickerTester::shown(), nullptr);
    // With no picker up the helper returns false and nothing more is reported.
    EXPECT_FALSE(ImagePickerTester::pickPhoto(0));
    EXPECT_EQ(screen->picked.size(), 1u);
}

TEST_F(ImagePickerControllerTest, WithoutEditingOrWithoutACropOnlyTheOriginalComesBack) {
    // A picture the camera took, say.
    const auto photo = Image::withBitmap(Bitmap{20, 20, std::vector<std::uint8_t>(20 * 20 * 4, 200)});
    ASSERT_NE(photo, nullptr);
    // Each case lacks one of the two things an edited picture needs: the first has a crop but
    // editing off, the second editing on but no crop.
    const struct {
        bool editing;
        std::optional<Rect> crop;
    } cases[] = {{false, Rect(0, 0, 10, 10)}, {true, std::nullopt}};
    for (const auto& c : cases) {
        // The one screen serves both cases, so the count of 1 below holds only if the earlier
        // answer is cleared.
        screen->picked.clear();
        screen->presentPicker(ImagePickerSourceType::PhotoLibrary, c.editing);
        advance(ViewController::transitionDuration);
        ASSERT_TRUE(ImagePickerTester::pick(photo, c.crop));
        advance(ViewController::transitionDuration);
        ASSERT_EQ(screen->picked.size(), 1u) << c.editing;
        EXPECT_EQ(screen->picked[0].originalImage, photo);
        EXPECT_EQ(screen->picked[0].editedImage, nullptr);
        EXPECT_FALSE(screen->picked[0].cropRect);
    }

    // A choice without a picture reports neither.
    screen->picked.clear();
    screen->presentPicker(ImagePickerSourceType::PhotoLibrary, true);
    advance(ViewController::transitionDuration);
    // Picking null still counts as an answer: the delegate is called once, and the crop given with
    // it produces no edited picture.
    ASSERT_TRUE(ImagePickerTester::pick(nullptr, Rect(0, 0, 10, 10)));
    ASSERT_EQ(screen->picked.size(), 1u);
    EXPECT_EQ(screen->picked[0].originalImage, nullptr);
    EXPECT_EQ(screen->picked[0].editedImage, nullptr);
}

TEST_F(ImagePickerControllerTest, CancellingReportsNoPicture) {
    ImagePickerController::setCameraAvailable(true);
    screen->presentPicker(ImagePickerSourceType::Camera, true);
    advance(ViewController::transitionDuration);
    ASSERT_TRUE(ImagePickerTester::cancel());
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_TRUE(screen->picked.empty());
    advance(ViewController::transitionDuration);
    EXPECT_EQ(ImagePickerTester::shown(), nullptr);
    EXPECT_FALSE(ImagePickerTester::cancel());
    EXPECT_EQ(screen->cancels, 1);
}

TEST_F(ImagePickerControllerTest, TheLibraryShowsItsPhotosAndATapPicksWithTheCentredSquare) {
    auto picker = screen->presentPicker(ImagePickerSourceType::PhotoLibrary, true);
    advance(ViewController::transitionDuration);
    const auto photos = PhotoAlbum::photos();
    ASSERT_EQ(picker->photos(), photos);
    const Json dump = picker->view()->dump();
    EXPECT_EQ(dump["class"], "UIImagePickerView");
    EXPECT_EQ(dump["sourceType"], "photoLibrary");
    EXPECT_EQ(dump["allowsEditing"], true);
    EXPECT_EQ(dump["photos"], photos.size());

    // The first sample is 64 x 48: the crop starts as the middle 48 x 48.
    testing::Driver driver;
    ASSERT_TRUE(driver.tap(driver.findByImage(photos[0]->name())));
    ASSERT_EQ(screen->picked.size(), 1u);
    EXPECT_EQ(screen->picked[0].originalImage, photos[0]);
    // The square is as wide as the photo is high and centred across it: x = (64 - 48) / 2 = 8, y =
    // 0.
    EXPECT_EQ(screen->picked[0].cropRect, Rect(8, 0, 48, 48));
    ASSERT_NE(screen->picked[0].editedImage, nullptr);
    EXPECT_EQ(screen->picked[0].editedImage->size(), (Size{48, 48}));

    // The cancel button is the same as the helper's cancel.
    advance(ViewController::transitionDuration);
    screen->presentPicker(ImagePickerSourceType::Camera, false);
    advance(ViewController::transitionDuration);
    ASSERT_TRUE(driver.tapButton("取消"));
    EXPECT_EQ(screen->cancels, 1);
}

// Both pickers' "取消" reads against the page it lies on: the library's
// white, the camera's black.
TEST_F(ImagePickerControllerTest, TheCancelTitleReadsOnEitherPickersPage) {
    ImagePickerController::setCameraAvailable(true);
    testing::Driver driver;
    for (const auto source : {ImagePickerSourceType::PhotoLibrary, ImagePickerSourceType::Camera}) {
        SCOPED_TRACE(toString(source));
        auto picker = screen->presentPicker(source, false);
        advance(ViewController::transitionDuration);
        auto cancel = driver.findButton("取消");
        ASSERT_NE(cancel, nullptr);
        // The colour is optional; without this check a page with none would be dereferenced empty
        // in the next line.
        ASSERT_TRUE(picker->view()->backgroundColor.has_value());
        const Color page = *picker->view()->backgroundColor;
        EXPECT_GE(contrast(cancel->currentTitleColor(), page), 3.0);
        EXPECT_EQ(cancel->dump()["titleColor"], colorJson(cancel->currentTitleColor()));
        ASSERT_TRUE(driver.tapButton("取消"));
        advance(ViewController::transitionDuration);
    }
    EXPECT_EQ(screen->cancels, 2);
}

}  // namespace
}  // namespace image_picker_controller_test
}  // namespace kit

/*
 * Builds the photo picker's screen and turns a tap into a call to the delegate. loadView copies
 * the album's photos into photos_ and gives each one a button whose tag is its index there;
 * photoTapped turns the tag back into the photo and reports it through finishPicking, while the
 * cancel button goes to cancel. The delegate is held weakly, so once it is gone a choice or a
 * cancel reports nothing.
 */
#include "kit/widgets/image_picker_controller.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/photo_album.h"
#include "kit/widgets/screen_bar_height.h"

namespace kit {

namespace {

// One flag for the whole process, returned by reference so that the availability check can read it
// and the setter can assign to it.
bool& cameraAvailable() {
    static bool available = false;
    return available;
}

constexpr int kGridColumns = 4;
constexpr double kGridGap = 2;

// The picker's root view, so that the view dump shows what it offers.
class PickerView : public View {
  public:
    // The picker is held weakly, so the view does not keep its controller alive; once the picker
    // is gone, describeExtra adds nothing to the dump.
    PickerView(const Rect& frame, std::weak_ptr<const ImagePickerController> picker)
        : View(frame), picker_(std::move(picker)) {}
    std::string className() const override { return "UIImagePickerView"; }
    void describeExtra(Json& out) const override {
        auto picker = picker_.lock();
        if (!picker) return;
        out["sourceType"] = toString(picker->sourceType);
        out["allowsEditing"] = picker->allowsEditing;
        out["photos"] = picker->photos().size();
    }

  private:
    std::weak_ptr<const ImagePickerController> picker_;
};

}  // namespace

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    // Only the camera depends on the flag; the photo library and the saved-photos album are
    // available whatever its value.
    return type != SourceType::Camera || cameraAvailable();
}

void ImagePickerController::setCameraAvailable(bool available) {
    cameraAvailable() = available;
}

Rect ImagePickerController::defaultCrop(const Image& image) {
    // Pixel dimensions come first because the crop is counted in pixels; an image without pixels
    // falls back on its nominal size, so it still gets a square.
    const double width = image.hasPixels() ? image.pixelWidth() : image.size().width;
    const double height = image.hasPixels() ? image.pixelHeight() : image.size().height;
    const double side = std::min(width, height);
    // The floor keeps the origin on whole numbers: a 401 by 300 picture has side 300 and origin
    // (50, 0), not 50.5.
    return Rect(std::floor((width - side) / 2), std::floor((height - side) / 2), side, side);
}

void ImagePickerController::finishPicking(std::shared_ptr<const Image> image, std::optional<Rect> crop) {
    ImagePickerInfo info;
    // A crop given while editing is off is ignored, and a null image leaves every field of info
    // empty, yet the delegate is still called.
    if (image && allowsEditing && crop) {
        info.editedImage = image->cropped(*crop);
        // Set only when the crop produced an image, so editedImage and cropRect are either both
        // present or both absent.
        if (info.editedImage) info.cropRect = crop;
    }
    // Moved last, because the crop above still reads the image.
    info.originalImage = std::move(image);
    auto keep = sharedAs<ImagePickerController>();  // the delegate may let go of the picker
    if (auto d = delegate.lock()) d->imagePickerController(*this, info);
}

void ImagePickerController::cancel() {
    auto keep = sharedAs<ImagePickerController>();
    if (auto d = delegate.lock()) d->imagePickerControllerDidCancel(*this);
}

void ImagePickerController::loadView() {
    const Rect screen = Application::shared().mainScreenBounds();
    auto root = make<PickerView>(screen, weakAs<const ImagePickerController>());
    const bool camera = sourceType == SourceType::Camera;
    root->backgroundColor = camera ? Color::blackColor() : Color::whiteColor();
    setView(root);

    // The bar's button in the system's tint on the library's white page, in
    // white over the camera's black.
    auto cancelButton = Button::withType(ButtonType::System);
    cancelButton->setFrame(Rect(screen.width() - 70, 20, 60, 44));
    cancelButton->setTitle("取消", ControlState::Normal);
    if (camera) cancelButton->setTitleColor(Color::whiteColor(), ControlState::Normal);
    cancelButton->addTarget(sharedAs<ImagePickerController>(), &ImagePickerController::cancel,
                            ControlEvent::TouchUpInside);
    root->addSubview(cancelButton);

    // A copy taken at load time. The button tags index this vector, so its order must not change
    // while those buttons are on screen.
    photos_ = camera ? std::vector<std::shared_ptr<const Image>>{} : PhotoAlbum::photos();
    // The camera screen ends here, with the cancel button alone and photos_ empty.
    if (camera) return;
    auto grid =
        make<ScrollView>(Rect(0, kScreenBarHeight, screen.width(), screen.height() - kScreenBarHeight));
    // Four columns have five gaps, counting both edges: a screen 375 wide gives (375 - 2 * 5) / 4
    // = 91.25.
    const double side = (screen.width() - kGridGap * (kGridColumns + 1)) / kGridColumns;
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        const double column = static_cast<double>(i % kGridColumns);
        const double row = static_cast<double>(i / kGridColumns);
        // Cells fill row by row. With a side of 91.25, photo 5 is in column 1 of row 1, and both
        // its x and its y are 2 + 93.25 = 95.25.
        auto button = make<Button>(
            Rect(kGridGap + column * (side + kGridGap), kGridGap + row * (side + kGridGap), side, side));
        button->tag = static_cast<int>(i);
        button->contentMode = ContentMode::ScaleAspectFill;
        button->setImage(photos_[i], ControlState::Normal);
        button->addTarget(sharedAs<ImagePickerController>(), &ImagePickerController::photoTapped,
                          ControlEvent::TouchUpInside);
        grid->addSubview(button);
    }
    // A partly filled last row counts as a whole one: 5 photos make 2 rows, and with a side of
    // 91.25 the content is 2 + 2 * 93.25 = 188.5 high.
    const double rows = std::ceil(static_cast<double>(photos_.size()) / kGridColumns);
    grid->setContentSize({screen.width(), kGridGap + rows * (side + kGridGap)});
    root->addSubview(grid);
}

void ImagePickerController::photoTapped(Button& sender) {
    // A tag that is no index into photos_ is ignored rather than used to read past the vector.
    if (sender.tag < 0 || static_cast<std::size_t>(sender.tag) >= photos_.size()) return;
    // Copies the shared pointer, so the photo stays alive through the report even if the delegate
    // lets the picker go.
    const auto photo = photos_[static_cast<std::size_t>(sender.tag)];
    finishPicking(photo, allowsEditing ? std::optional<Rect>(defaultCrop(*photo)) : std::nullopt);
}

const char* toString(ImagePickerSourceType type) {
    switch (type) {
        case ImagePickerSourceType::PhotoLibrary:
            return "photoLibrary";
        case ImagePickerSourceType::Camera:
            return "camera";
        case ImagePickerSourceType::SavedPhotosAlbum:
            return "savedPhotosAlbum";
    }
    // Reached only by a value outside the enumerators, which is described as the photo library.
    return "photoLibrary";
}

}  // namespace kit

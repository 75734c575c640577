#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/geometry.h"
#include "kit/ui/view_controller.h"

namespace kit {

class Button;
class Image;
class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// What the picker hands its delegate when the user has chosen.
struct ImagePickerInfo {
    // The picture as taken or as it is in the library.
    std::shared_ptr<const Image> originalImage;
    // Only with editing allowed, once the user placed the crop: the part of
    // the original inside cropRect.
    std::shared_ptr<const Image> editedImage;
    // In the original's pixels.
    std::optional<Rect> cropRect;
};

// What a screen hears from an image picker; the picker does not dismiss
// itself, the delegate does.
class ImagePickerControllerDelegate {
  public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController(ImagePickerController& /*picker*/, const ImagePickerInfo& /*info*/) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController& /*picker*/) {}
};

// The platform's picker of photos, presented modally. On the photo library
// (or the saved-photos album) it shows the album's photos (PhotoAlbum), one
// button each, and a cancel button; on the camera only the cancel button, as
// the camera's picture is what a test scripts.
//
// The camera is there only where the process says so: it is off in the
// application, as on a device without one; a test turns it on.
//
// A tap on a photo picks it; with editing allowed the crop stays where it
// starts, the largest centred square. The testing helper (ImagePickerTester)
// picks any picture, with any crop or none, or cancels.
class ImagePickerController : public ViewController {
  public:
    using SourceType = ImagePickerSourceType;

    ImagePickerController() = default;
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(SourceType type);
    static void setCameraAvailable(bool available);

    // Set before the picker is presented.
    SourceType sourceType = SourceType::PhotoLibrary;
    bool allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> delegate;

    // The user's choice: `image` (null: a choice that came back without a
    // picture) and, with editing allowed, where the crop was left (pixels of
    // the picture; none means the user did not edit). Reported to the delegate.
    void finishPicking(std::shared_ptr<const Image> image, std::optional<Rect> crop);
    void cancel();

    // Where the crop starts: the largest square in the middle of the picture.
    static Rect defaultCrop(const Image& image);

    // The photos the picker offers (none on the camera), in button order.
    const std::vector<std::shared_ptr<const Image>>& photos() const { return photos_; }

    void loadView() override;

  private:
    void photoTapped(Button& sender);
    std::vector<std::shared_ptr<const Image>> photos_;
};

const char* toString(ImagePickerSourceType type);

}  // namespace kit

/*
 * Acts for the person at the image picker: each action looks the picker up afresh through the key
 * window and calls it directly, a photo index being turned into its picture first.
 */
#include "kit/testing/image_picker_tester.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_picker_controller.h"
#include "kit/widgets/photo_album.h"

namespace kit::testing {

std::shared_ptr<ImagePickerController> ImagePickerTester::shown() {
    auto window = Application::shared().keyWindow();
    if (!window) return nullptr;
    // The cast gives null when another kind of screen is on top.
    return std::dynamic_pointer_cast<ImagePickerController>(window->topViewController());
}

bool ImagePickerTester::pick(std::shared_ptr<const Image> image, std::optional<Rect> crop) {
    auto picker = shown();
    if (!picker) return false;
    picker->finishPicking(std::move(image), crop);
    return true;
}

bool ImagePickerTester::pickPhoto(std::size_t index, std::optional<Rect> crop) {
    const auto photos = PhotoAlbum::photos();
    // With 3 photos, 2 is the last index accepted.
    if (index >= photos.size()) return false;
    return pick(photos[index], crop);
}

bool ImagePickerTester::cancel() {
    auto picker = shown();
    if (!picker) return false;
    picker->cancel();
    return true;
}

}  // namespace kit::testing

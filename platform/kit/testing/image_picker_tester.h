#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "kit/ui/geometry.h"

namespace kit {
class Image;
class ImagePickerController;
}  // namespace kit

namespace kit::testing {

// The user of the image picker a screen presented: a test says what is picked
// (any picture, a sample photo of the library, with a crop or without) or
// cancels. Each answers false, doing nothing, when no picker shows.
class ImagePickerTester {
  public:
    // The picker the key window shows now (the end of its presentations).
    static std::shared_ptr<ImagePickerController> shown();

    // Picks `image` (null: the picker reports no picture). `crop`, in the
    // picture's pixels, is where the user left the crop box; it gives the
    // edited picture only when the picker allows editing.
    static bool pick(std::shared_ptr<const Image> image, std::optional<Rect> crop = std::nullopt);
    // Picks the library's photo `index` (PhotoAlbum::photos()).
    static bool pickPhoto(std::size_t index, std::optional<Rect> crop = std::nullopt);
    static bool cancel();
};

}  // namespace kit::testing

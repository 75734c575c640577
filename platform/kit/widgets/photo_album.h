#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/net/error.h"

namespace kit {

class Image;

// The device's photo library. It offers the sample photos of the resources
// (resources/sample_photos, PNG and JPEG files in file-name order), then every
// picture saved to the album since the start (or the last reset).
//
// Saving reports on the main run loop, as the phone platform does, with an
// error or none. The access switch stands for the user's answer to the
// platform's permission question: allowed in the application; a test turns
// it off to see the denied-access error.
class PhotoAlbum {
  public:
    static constexpr const char* kErrorDomain = "kit.photos";
    enum Code : int {
        // The user did not allow the application to write to the album.
        AccessDenied = -3311,
        // There was no picture to save.
        NoImage = -1,
    };

    using Completion =
        std::function<void(const std::shared_ptr<const Image>& image, const std::optional<Error>& error)>;

    // The sample photos, then the saved ones.
    static std::vector<std::shared_ptr<const Image>> photos();
    static std::vector<std::shared_ptr<const Image>> samplePhotos();
    // The pictures saved, oldest first.
    static const std::vector<std::shared_ptr<const Image>>& savedImages();

    // Saves `image`; `completion` (may be empty) runs on the main loop
    // afterwards with no error, or with AccessDenied (nothing is saved).
    static void writeImage(std::shared_ptr<const Image> image, Completion completion);

    static bool isAccessDenied();
    static void setAccessDenied(bool denied);
    // Forgets the saved pictures and allows access again.
    static void reset();
};

}  // namespace kit

#pragma once

#include <memory>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/geometry.h"

namespace kit {

// A picture. Nothing is decoded: an image is its name and its size in points.
// Named images come from the manifest resources/images.json (name → [width,
// height]); a name the manifest does not know gives no image, as a missing
// resource does on the phone platform.
class Image : public Object {
  public:
    Image(std::string name, Size size) : name_(std::move(name)), size_(size) {}

    // The named image, or nullptr when the manifest has no such name. A file
    // extension (".png", ".jpg") and a scale suffix ("@2x") are ignored. The
    // same name gives the same object while the resources stay the same.
    static std::shared_ptr<const Image> named(const std::string& name);
    // An image that is not a resource (downloaded, drawn); `name` is what tests
    // and the tree dump show for it (an address, say).
    static std::shared_ptr<const Image> withSize(Size size, std::string name = {});

    const std::string& name() const { return name_; }
    Size size() const { return size_; }

  private:
    std::string name_;
    Size size_;
};

}  // namespace kit

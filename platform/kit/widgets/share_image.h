#pragma once

#include <memory>
#include <string>

#include "kit/ui/image.h"

namespace kit {

// The picture of a share: an address the service fetches, or a picture the
// application hands over itself (a resource's PNG form, say). A local picture
// whose resource is missing holds no image, as on the phone.
struct ShareImage {
    static ShareImage withURL(std::string url) { return ShareImage{std::move(url), nullptr}; }
    static ShareImage withImage(std::shared_ptr<const Image> image) {
        return ShareImage{{}, std::move(image)};
    }

    std::string url;
    std::shared_ptr<const Image> image;

    bool isRemote() const { return !url.empty(); }
    // What a dump shows: the address, or the local picture's name ("" when none).
    std::string describe() const { return isRemote() ? url : (image ? image->name() : std::string()); }
    bool operator==(const ShareImage&) const = default;
};

}  // namespace kit

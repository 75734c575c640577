#pragma once

#include <memory>
#include <string_view>

namespace kit {

class Image;

// A picture read from an address on the calling thread, the way a screen
// reads one it cannot go on without: the bytes come through the process-wide
// transport (a scripted synchronous reply in tests) and are decoded at once.
// Unlike the image loader, nothing is cached and the caller waits for the
// reply, up to the request's time-out.
class UrlImage {
  public:
    // The PNG or JPEG the address answers with, named after the address;
    // nullptr when the transport fails or the bytes are no picture (an error
    // page, an empty body).
    static std::shared_ptr<const Image> withContentsOfURL(std::string_view address);
};

}  // namespace kit

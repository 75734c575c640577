#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace kit {

class DataTask;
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
    // page, an empty body), or the client may not load the address.
    static std::shared_ptr<const Image> withContentsOfURL(std::string_view address);
    // The same read without waiting, the bytes decoded off the main loop:
    // `done` gets the picture, or nullptr, on the main loop, unless the task
    // returned is cancelled first. An address the client may not load
    // (mayLoadAddress) is not read: no task, and `done` gets nullptr.
    static std::shared_ptr<DataTask> withContentsOfURL(
        std::string_view address, std::function<void(std::shared_ptr<const Image>)> done);
};

}  // namespace kit

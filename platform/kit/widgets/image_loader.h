#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/http_request.h"
#include "kit/ui/control.h"

namespace kit {

class Button;
class Image;
class ImageView;
class View;

// Remote images for image views and buttons. Setting one shows the
// placeholder (by name; a missing name shows no image) at once and records the
// address and the placeholder on the view, where tests read them. Only the
// application fetches: under the manual clock of tests nothing is fetched
// unless a test turns fetching on. A fetched image replaces the placeholder
// when the view still wants that address, and stays in a memory cache with
// the bytes fetched, so the same address shows at once the next time.
//
// The cache holds at most kCacheBytes of pictures: the least recently shown
// go first. A picture longer than kMaximumPictureBytes is given up while it
// arrives and the placeholder stays, as for any failed fetch, and so it does
// for an address the client may not load (mayLoadAddress). An address is
// fetched once while its fetch is out: every view that asks for it meanwhile
// gets the picture from that one fetch.
class ImageLoader {
  public:
    enum class Slot { Image, ButtonImage, ButtonBackground };

    // What the cache may hold, in bytes of pictures as fetched: a few screens
    // of banners and list pictures, a small part of a phone's memory.
    static constexpr std::size_t kCacheBytes = 32 * 1024 * 1024;
    // The longest picture fetched, in bytes: far more than any banner needs,
    // and less than any other reply may carry (HttpRequest::kDefaultMaximumBodySize).
    static constexpr std::size_t kMaximumPictureBytes = 8 * 1024 * 1024;

    struct Record {
        std::string url;
        std::optional<std::string> placeholder;
        Slot slot = Slot::Image;
        ControlState state = ControlState::Normal;
        // True once the fetched image is shown.
        bool loaded = false;
    };

    // The request a picture of `url` is fetched with, however it is fetched:
    // held to kMaximumPictureBytes and following redirects, within https,
    // and, while the client may load only safe addresses (mayLoadAddress),
    // only to safe ones. Main loop only.
    static HttpRequest request(const std::string& url);

    static void setImage(ImageView& view, const std::string& url,
                         const std::optional<std::string>& placeholder = std::nullopt);
    static void setImage(Button& button, const std::string& url,
                         const std::optional<std::string>& placeholder,
                         ControlState state = ControlState::Normal);
    static void setBackgroundImage(Button& button, const std::string& url,
                                   const std::optional<std::string>& placeholder,
                                   ControlState state = ControlState::Normal);

    // The last address set on the view (any slot), if any.
    static std::optional<Record> record(const View& view);
    // Every slot of the view that has an address, in the order first set.
    static std::vector<Record> records(const View& view);

    // The bytes fetched from `url` (as the server sent them), while it is in
    // the cache; nullopt before that, when the fetch failed or once the
    // picture has left the cache. Reading them does not count as showing.
    static std::optional<std::string> imageData(const std::string& url);
    // The bytes of pictures the cache holds now (at most kCacheBytes).
    static std::size_t cachedBytes();

    // Whether addresses are fetched: by default only off the manual clock.
    static bool isFetchingEnabled();
    static void setFetchingEnabled(std::optional<bool> enabled);
    // Forgets the records, the cache and the fetching override.
    static void reset();
};

}  // namespace kit

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
class ImageLoader {
  public:
    enum class Slot { Image, ButtonImage, ButtonBackground };

    struct Record {
        std::string url;
        std::optional<std::string> placeholder;
        Slot slot = Slot::Image;
        ControlState state = ControlState::Normal;
        // True once the fetched image is shown.
        bool loaded = false;
    };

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

    // The bytes fetched from `url` (as the server sent them), once it is in
    // the cache; nullopt before that or when the fetch failed.
    static std::optional<std::string> imageData(const std::string& url);

    // Whether addresses are fetched: by default only off the manual clock.
    static bool isFetchingEnabled();
    static void setFetchingEnabled(std::optional<bool> enabled);
    // Forgets the records, the cache and the fetching override.
    static void reset();
};

}  // namespace kit

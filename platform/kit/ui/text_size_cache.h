#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/ui/font.h"
#include "kit/ui/geometry.h"

namespace kit {

// The sizes texts were laid out at, so that a text is laid out again only when
// it, its font or its box changed: a screen asks for the same sizes on every
// turn (a label's fit, its shrunk size, the page's widths). A size is kept by
// the text, the font's name and size, the width, the wrapping and the line
// limit; a text longer than kKeptTextBytes is kept by its length and two
// hashes of it instead of itself, so an entry is small whatever the text.
// The last two generations of kEntries sizes are kept (a full generation is
// dropped whole; a size found in the older one moves to the newer).
// Safe to use from any thread.
class TextSizeCache {
  public:
    static constexpr std::size_t kEntries = 4096;
    static constexpr std::size_t kKeptTextBytes = 256;

    static TextSizeCache& shared();

    static std::string keyOf(std::string_view utf8, const Font& font, double maxWidth, int mode,
                             int maxLines);
    std::optional<Size> find(const std::string& key);
    void keep(std::string key, const Size& size);
    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Size> recent_;
    std::unordered_map<std::string, Size> older_;
};

}  // namespace kit

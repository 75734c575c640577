#pragma once

#include <algorithm>
#include <cstddef>

namespace kit {

// A span of text in UTF-16 code units, as the phone platform counts positions
// in text (a text field's change range, an attributed run).
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool contains(std::size_t index) const { return index >= location && index < end(); }
    // The part of this range that lies within a text of `total` units.
    Range clamped(std::size_t total) const {
        const std::size_t from = std::min(location, total);
        return {from, std::min(length, total - from)};
    }
    friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace kit

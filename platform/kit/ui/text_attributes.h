#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/geometry.h"

namespace kit {

// The text look a bar or a bar item is given for its titles; unset members
// fall back to the platform's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> shadowColor;
    std::optional<Size> shadowOffset;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// The platform's offset pair (horizontal, vertical).
struct Offset {
    double horizontal = 0;
    double vertical = 0;
    friend bool operator==(const Offset&, const Offset&) = default;
};

}  // namespace kit

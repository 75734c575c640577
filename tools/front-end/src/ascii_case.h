#pragma once

#include <string>
#include <string_view>

namespace frontend {

// Host names, header names, charsets, media types, and element and
// attribute names compare without case,
// and only ASCII letters have one there (the locale's tolower would fold
// other bytes of a UTF-8 name too).
inline std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

}  // namespace frontend

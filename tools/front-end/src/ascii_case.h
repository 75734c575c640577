#pragma once

#include <string>

namespace frontend {

// Host names, header names, charsets and media types compare without case,
// and only ASCII letters have one there (the locale's tolower would fold
// other bytes of a UTF-8 name too).
inline std::string asciiLowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace frontend

/*
 * Decodes UTF-8 one code point at a time. The validity check and the UTF-16 conversion walk the
 * text with the same decoder, which moves the position only when it succeeds, so each caller
 * decides what to do at a bad byte.
 */
#include "utf8.h"

#include <cstdint>
#include <optional>

namespace standin {

namespace {

// The code point that starts at `at`, and moves `at` past it; nullopt for a
// malformed sequence.
std::optional<char32_t> next(std::string_view bytes, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t point = 0;
    // The least code point that needs this length. It exposes overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (at + length > bytes.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    at += length;
    return point;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (!next(bytes, at)) return false;
    }
    return true;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string units;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> point = next(utf8, at);
        if (!point) {
            // Not reached for checked input; keep the byte so nothing is lost.
            units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(utf8[at++])));
        } else if (*point >= 0x10000) {
            // The 20 bits left are split into two halves of ten: U+1F600 gives 0xF600, so the pair
            // is D83D DE00.
            const char32_t offset = *point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(*point));
        }
    }
    return units;
}

}  // namespace standin

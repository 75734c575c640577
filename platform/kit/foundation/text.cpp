/*
 * Converts between UTF-8, UTF-16 and UTF-32, and answers questions put in UTF-16 positions about
 * text held as UTF-8. Decoding goes through nextCodePoint() and encoding through appendUtf8(), so
 * bad input turns into U+FFFD at those two points. Cutting, replacing, indexing and comparing
 * build a full UTF-16 copy first, so their cost grows with the whole text, not with the piece
 * asked for. byteOffset16() and utf8Prefix() work on the bytes in place instead. The functions
 * share no state and can be called in any order.
 */
#include "kit/foundation/text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace kit::text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at `i` (advancing it); malformed input gives U+FFFD.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    auto index = static_cast<int32_t>(i);
    UChar32 c = 0;
    // U8_NEXT moves the index on by at least one byte even when it reports a malformed sequence
    // with a negative value, so the callers' loops end on any input.
    U8_NEXT(bytes, index, length, c);
    i = static_cast<std::size_t>(index);
    return c < 0 ? kReplacement : static_cast<char32_t>(c);
}

void appendUtf8(std::string& out, char32_t c) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values above U+10FFFF must be replaced
    // first; what remains fits the four-byte buffer.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    uint8_t buffer[4];
    int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, c);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        if (c > 0xFFFF) {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t c = unit;
        // A lead followed by its trail makes one character (D83D DE00 gives U+1F600) and uses up
        // both units; a half on its own falls through to the replacement.
        if (U16_IS_LEAD(unit) && i + 1 < utf16.size() && U16_IS_TRAIL(utf16[i + 1])) {
            c = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, utf16[i + 1]));
            ++i;
        } else if (U16_IS_SURROGATE(unit)) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        out.push_back(nextCodePoint(utf8, i));
    }
    return out;
}

std::string fromUtf32(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (const char32_t c : utf32) {
        appendUtf8(out, c);
    }
    return out;
}

std::size_t length16(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        length += nextCodePoint(utf8, i) > 0xFFFF ? 2 : 1;
    }
    return length;
}

std::string substring16(std::string_view utf8, std::size_t from, std::size_t length) {
    const std::u16string units = toUtf16(utf8);
    // substr() clamps the length but throws when the start lies past the end, hence this check
    // first.
    if (from >= units.size()) {
        return {};
    }
    return fromUtf16(std::u16string_view(units).substr(from, length));
}

std::string substringFrom16(std::string_view utf8, std::size_t from) {
    return substring16(utf8, from, std::u16string::npos);
}

std::string substringTo16(std::string_view utf8, std::size_t to) {
    return substring16(utf8, 0, to);
}

std::optional<std::size_t> byteOffset16(std::string_view utf8, std::size_t index) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Only bytes that start a character count. In "a😀b" the starts are bytes 0, 1 and 5, at
        // units 0, 1 and 3: index 3 gives 5, index 2 falls inside the pair and gives nullopt, and
        // index 4 gives the size, 6.
        if ((byte & 0xC0) == 0x80) continue;
        if (units == index) return i;
        units += byte >= 0xF0 ? 2 : 1;
        if (units > index) return std::nullopt;
    }
    return units == index ? std::optional<std::size_t>(utf8.size()) : std::nullopt;
}

std::string_view utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    // A character is at most four bytes: a cut inside one has its lead at
    // most three bytes back, and only continuation bytes after it.
    std::size_t lead = maxBytes;
    // The text is longer than maxBytes here, so bytes[lead] is in range from the first step.
    while (lead > 0 && maxBytes - lead < 3 && U8_IS_TRAIL(bytes[lead])) {
        --lead;
    }
    if (lead == maxBytes) {
        return utf8.substr(0, maxBytes);
    }
    int32_t length = 0;
    UChar32 c = 0;
    U8_NEXT(bytes + lead, length, static_cast<int32_t>(std::min<std::size_t>(utf8.size() - lead, 4)), c);
    // For "a中" cut at 2, the lead is byte 1 and its character runs to byte 4, so one byte is kept.
    // A malformed sequence leaves c negative and the cut stays at maxBytes.
    const bool cutsCharacter = c >= 0 && lead + static_cast<std::size_t>(length) > maxBytes;
    return utf8.substr(0, cutsCharacter ? lead : maxBytes);
}

std::string replace16(std::string_view utf8, std::size_t from, std::size_t length, std::string_view with) {
    // from + length could wrap round to a small number and bring replaced text back; npos stands
    // for the end instead.
    const std::size_t end = length > std::u16string::npos - from ? std::u16string::npos : from + length;
    return substringTo16(utf8, from) + std::string(with) + substringFrom16(utf8, end);
}

char16_t characterAt16(std::string_view utf8, std::size_t index) {
    const std::u16string units = toUtf16(utf8);
    // A U+0000 in the text also gives 0, so the result alone doesn't tell it from the end.
    return index < units.size() ? units[index] : char16_t{0};
}

int compare16(std::string_view a, std::string_view b) {
    // Differs from byte order above U+FFFF: "😀" starts with D83D and sorts before U+FF01, though
    // its code point is larger.
    const int order = toUtf16(a).compare(toUtf16(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool isWhitespaceOrNewline(char32_t c) {
    // ICU classes these as control characters, not separators, so they are named here.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
        return true;
    }
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::string trim(std::string_view utf8) {
    const std::u32string chars = toUtf32(utf8);
    auto first = std::find_if_not(chars.begin(), chars.end(), isWhitespaceOrNewline);
    // Stopping the backward search at first keeps the range valid: for blank text both ends meet
    // and the result is empty.
    auto last = std::find_if_not(chars.rbegin(), std::make_reverse_iterator(first), isWhitespaceOrNewline);
    return fromUtf32(std::u32string(first, last.base()));
}

}  // namespace kit::text

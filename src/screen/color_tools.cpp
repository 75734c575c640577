/*
 * Turns a six-digit hexadecimal text, with or without a prefix, into a colour.
 */
#include "screen/color_tools.h"

#include <cctype>
#include <string>

#include "kit/foundation/encoding.h"
#include "kit/foundation/text.h"

namespace mw {

kit::Color ColorTools::colorWithHexString(std::string_view text) {
    std::string hex = kit::text::trim(text);
    for (char& c : hex) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (kit::text::length16(hex) < 6) {
        return kit::Color::clear();
    }
    // The upper-casing above lets this one test cover both 0x and 0X.
    if (hex.starts_with("0X")) hex.erase(0, 2);
    if (hex.starts_with("#")) hex.erase(0, 1);
    if (kit::text::length16(hex) != 6) {
        return kit::Color::clear();
    }
    auto component = [&](std::size_t at) {
        const auto byte = kit::fromHex(std::string_view(hex).substr(at, 2));
        return byte ? static_cast<int>(static_cast<unsigned char>(byte->front())) : 0;
    };
    // For D70029 the pairs at 0, 2 and 4 give 215, 0 and 41.
    return kit::Color::rgb(component(0), component(2), component(4));
}

}  // namespace mw

/*
 * Measures text for layout and reverses strings. The size functions all go through measured(),
 * which supplies the default font and the rounding; those named for a height pass no width limit,
 * so their height argument has no effect.
 */
#include "screen/string_size.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/text.h"
#include "kit/ui/text_metrics.h"

namespace mw::StringSize {

namespace {

kit::Size measured(std::string_view text, const std::optional<kit::Font>& font, double width) {
    const kit::Size size = kit::textSize(text, font.value_or(kit::Font::defaultFont()), width);
    // Rounding down could leave a box too small for its text: 20.2 by 16.5 becomes 21 by 17.
    return {std::ceil(size.width), std::ceil(size.height)};
}

constexpr double kUnlimited = 0;  // text_metrics reads a width of 0 as no limit

}  // namespace

// A `width` of 0 counts as no limit, so the text is then measured unwrapped.
double heightWithFont(std::string_view text, const std::optional<kit::Font>& font, double width) {
    return measured(text, font, width).height;
}

double widthWithFont(std::string_view text, const std::optional<kit::Font>& font, double /*height*/) {
    // The box's height never narrows a text whose width is unlimited.
    return measured(text, font, kUnlimited).width;
}

kit::Size sizeWithFontConstrainedToWidth(std::string_view text, const std::optional<kit::Font>& font,
                                         double width) {
    return measured(text, font, width);
}

kit::Size sizeWithFontConstrainedToHeight(std::string_view text, const std::optional<kit::Font>& font,
                                          double /*height*/) {
    return measured(text, font, kUnlimited);
}

std::string reverseString(std::string_view text) {
    // Reversing the UTF-8 bytes directly would break up multi-byte characters.
    std::u32string characters = kit::text::toUtf32(text);
    std::reverse(characters.begin(), characters.end());
    return kit::text::fromUtf32(characters);
}

}  // namespace mw::StringSize

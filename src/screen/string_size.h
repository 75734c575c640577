#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/font.h"
#include "kit/ui/geometry.h"

// The size a text takes on screen, by the text-metric model of
// kit/ui/text_metrics.h, wrapped at word boundaries. Without a font the
// system font at the system font size is used. Results are rounded up to
// whole points.
namespace mw::StringSize {

// The height in a box of the given width and unlimited height.
double heightWithFont(std::string_view text, const std::optional<kit::Font>& font, double width);
// The width in a box of the given height and unlimited width.
double widthWithFont(std::string_view text, const std::optional<kit::Font>& font, double height);
kit::Size sizeWithFontConstrainedToWidth(std::string_view text, const std::optional<kit::Font>& font,
                                         double width);
kit::Size sizeWithFontConstrainedToHeight(std::string_view text, const std::optional<kit::Font>& font,
                                          double height);
// The characters in reverse order. A character outside the basic plane (two
// UTF-16 units) stays whole instead of turning into two broken halves.
std::string reverseString(std::string_view text);

}  // namespace mw::StringSize

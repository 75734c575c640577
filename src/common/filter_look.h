#pragma once

#include "kit/ui/color.h"

namespace mw {

// One place for the filter screens' green (#18b15f) and the bold face of
// their titles and buttons, so the screens keep matching.
inline const kit::Color kPanelGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);
inline constexpr const char* kBoldFontName = "Arial-BoldMT";

}  // namespace mw

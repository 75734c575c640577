#pragma once

#include "kit/ui/color.h"

namespace mw {

// The brand's colours, shared by every screen that paints them.
inline const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
inline const kit::Color kPageBackground = kit::Color::rgb(245, 245, 245);
// The borrowing side's green (the selected tab of the two-tab containers too).
inline const kit::Color kBorrowGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);

}  // namespace mw

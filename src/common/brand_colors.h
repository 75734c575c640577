#pragma once

#include "kit/ui/color.h"

namespace mw {

// The brand's colours, shared by every screen that paints them.
inline const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);
inline const kit::Color kPageBackground = kit::Color::rgb(245, 245, 245);

}  // namespace mw

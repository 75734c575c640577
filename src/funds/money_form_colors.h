#pragma once

#include "kit/ui/color.h"

namespace mw {

// Recharge and withdrawal are one form in two directions, so they keep one look.
inline const kit::Color kMoneyFormLineColor = kit::Color::rgb(200, 199, 204);
inline const kit::Color kMoneyFormAmountColor = kit::Color::rgb(248, 142, 95);

}  // namespace mw

#pragma once

#include "kit/ui/color.h"

namespace mw {

// The colours the debt-transfer screens share.

// The pale grey of the values the outcome pages set beside their captions,
// and of the date badge and the kind badge on the debt lists.
inline const kit::Color kValueGrey = kit::Color::rgb(170, 170, 170);

}  // namespace mw

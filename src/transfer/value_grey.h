#pragma once

#include "kit/ui/color.h"

namespace mw {

// The outcome pages set the values beside their captions in one grey.
inline const kit::Color kValueGrey = kit::Color::rgb(170, 170, 170);

}  // namespace mw

#pragma once

#include "kit/ui/font.h"

namespace mw {

// The bold face the debt screens set their figures and buttons in.
inline kit::Font arialBold(double size) {
    return kit::Font::named("Arial-BoldMT", size);
}

}  // namespace mw

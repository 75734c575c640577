#pragma once

#include <string_view>

#include "kit/ui/color.h"

namespace mw {

class ColorTools {
  public:
    // "#D70029", "0xd70029" or "d70029" (blanks around allowed) as an opaque
    // colour; anything that is not six hexadecimal digits after the prefix
    // gives the clear colour, and a pair that is not hexadecimal counts as 0.
    static kit::Color colorWithHexString(std::string_view text);
};

}  // namespace mw

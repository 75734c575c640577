#pragma once

#include <vector>

#include "kit/ui/geometry.h"

namespace kit {

class View;

// One finger on the screen, where it is now in window coordinates.
struct Touch {
    Point locationInWindow;

    // The finger's place in `view`'s coordinates (scroll offsets included).
    Point locationInView(const View& view) const;
};

// The fingers a touch report is about.
using Touches = std::vector<Touch>;

}  // namespace kit

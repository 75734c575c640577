#pragma once

#include <cstdint>

#include "kit/ui/geometry.h"

namespace kit {
class ScrollView;
}  // namespace kit

namespace frontend {

// The mouse wheel on a scroll view, one turn of it at a time: a person's turn
// of the wheel is one scroll gesture, not a string of finger pulls. Its
// notches move the content within its range, and what they push past an edge
// adds up; once that reaches a pull strip's height, the turn pulls it, and no
// notch of the same turn pulls again at either edge (one load-more at the
// end, one refresh at the top). A turn past an edge without a strip there
// stops at the edge.
class WheelGesture {
  public:
    // A notch of the turn numbered `gesture` (the page's number) moving the
    // content by `offsetDelta` (offset terms). Answers whether it pulled.
    bool scroll(std::int64_t gesture, kit::ScrollView& scrollView, const kit::Point& offsetDelta);

  private:
    // How far the turn pushed past an edge: positive past the end, negative
    // past the top.
    double pushedPast_ = 0;
    std::int64_t gesture_ = 0;
    bool started_ = false;
    bool pulled_ = false;
};

}  // namespace frontend

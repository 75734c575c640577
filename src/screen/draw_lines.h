#pragma once

#include "kit/foundation/object.h"
#include "kit/ui/color.h"
#include "kit/ui/geometry.h"

namespace mw {

// Two ready-made drawings for a view's drawing pass. They build their paths in
// the current graphics context's path and paint them (which clears it), and
// leave the white fill, their stroke colour and line width set there; outside
// a drawing pass they do nothing. Holds no state.
class DrawLines : public kit::Object {
  public:
    // The rectangle with rounded corners (the radius clamped to half the
    // shorter side), filled white and outlined in `color`.
    void drawRoundedRectanglePath(const kit::Rect& rect, const kit::Color& color, double radius,
                                  double lineWidth) const;
    // The straight segment from `start` to `lastpoint` in `color`. The fill
    // colour becomes white on the way.
    void drawBezierPath(const kit::Point& start, const kit::Point& lastpoint, const kit::Color& color,
                        double lineWidth) const;
};

}  // namespace mw

#pragma once

#include "kit/ui/geometry.h"

namespace kit {

// A view that shows turning wheels of rows side by side, each with its
// selected row on the centre line (pickers), as a finger meets it. The touch
// screen hands such a view the vertical drags and the taps that land on it.
//
// A wheel turns by whole rows only: a drag leaves it on the row nearest the
// centre line where the finger let go, and a tap on a row above or below the
// centre turns that row onto it. A wheel stops at its first and last rows.
class Wheels {
  public:
    virtual ~Wheels() = default;

    // A finger put down at `from` (the view's coordinates), moved `dy` points
    // down and lifted: the wheel under it turns and settles, which counts as
    // a user's pick even when it settles where it started. Answers whether a
    // wheel was there to take the drag.
    virtual bool dragWheel(const Point& from, double dy) = 0;
    // A tap at `point` (the view's coordinates). Answers whether a wheel was
    // there to take it; a tap on the centre row or past a wheel's ends turns
    // nothing.
    virtual bool tapWheel(const Point& point) = 0;

  protected:
    // The rows a drag of `dy` turns a wheel forward (an upward move brings
    // later rows to the centre), to the nearest whole row.
    static int rowsTurnedBy(double dy, double rowHeight);
    // How many rows below the centre row the row drawn at `y` lies (negative
    // above) in a wheel `height` high.
    static int rowsFromCentre(double y, double height, double rowHeight);
};

}  // namespace kit

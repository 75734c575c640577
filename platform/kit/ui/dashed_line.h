#pragma once

#include <vector>

#include "kit/ui/color.h"
#include "kit/ui/geometry.h"

namespace kit {

// A dashed stroke along a straight path, laid on a view's layer (on the phone,
// a shape sublayer with a dash pattern). Nothing draws it; tests and the view
// dump read it.
struct DashedLine {
    // The path, in the view's coordinates.
    Point from;
    Point to;
    Color strokeColor = Color::blackColor();
    double lineWidth = 1;
    // Painted and unpainted lengths, repeated along the path; empty strokes it whole.
    std::vector<double> dashPattern;

    friend bool operator==(const DashedLine&, const DashedLine&) = default;
};

}  // namespace kit

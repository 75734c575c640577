#include "kit/ui/wheels.h"

#include <cmath>

namespace kit {

int Wheels::rowsTurnedBy(double dy, double rowHeight) {
    if (rowHeight <= 0) return 0;
    return static_cast<int>(std::lround(-dy / rowHeight));
}

int Wheels::rowsFromCentre(double y, double height, double rowHeight) {
    if (rowHeight <= 0) return 0;
    // The centre row spans rowHeight around the middle of the wheel.
    const double centreTop = height / 2 - rowHeight / 2;
    return static_cast<int>(std::floor((y - centreTop) / rowHeight));
}

}  // namespace kit

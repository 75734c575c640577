#pragma once

#include <string>

#include "kit/ui/geometry.h"

namespace kit {

// A layer animation of a point property ("position"). Nothing moves on
// screen: the view keeps its frame, and the view records the animation while
// it would run, so tests and the tree dump can tell it happened.
struct BasicAnimation {
    std::string keyPath;
    Point fromValue;
    Point toValue;
    // Seconds a pass.
    double duration = 0.25;
    bool autoreverses = false;
    // Passes (each there and, when autoreversing, back); 0 counts as one.
    double repeatCount = 0;

    // How long it runs in all.
    double totalDuration() const {
        return duration * (autoreverses ? 2 : 1) * (repeatCount > 0 ? repeatCount : 1);
    }
};

}  // namespace kit

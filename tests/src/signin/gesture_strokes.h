#pragma once

#include <memory>
#include <vector>

#include "kit/testing/driver.h"
#include "signin/gesture_lock_view.h"

namespace mw::testing {

// The centre of node `tag` in the pad's own coordinates, after a layout.
inline kit::Point nodeCentre(GestureLockView& pad, int tag) {
    pad.layoutIfNeeded();
    const auto& node = pad.buttons().at(static_cast<std::size_t>(tag));
    return node->convertPoint(kit::Point{node->frame().width() / 2, node->frame().height() / 2}, &pad);
}

// A finger run through the centres of `tags`, in order, lifted on the last;
// then the main loop runs what the drawing set off (its check and what is
// kept of it run off the loop and answer on it), as the phone goes on.
[[nodiscard]] inline bool drawGesture(kit::testing::Driver& driver,
                                      const std::shared_ptr<GestureLockView>& pad,
                                      const std::vector<int>& tags) {
    std::vector<kit::Point> points;
    for (const int tag : tags) points.push_back(nodeCentre(*pad, tag));
    const bool drawn = driver.stroke(pad, points);
    driver.drain();
    return drawn;
}

}  // namespace mw::testing

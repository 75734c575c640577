/*
 * Keeps a number within a movable range and turns a drag into ValueChanged actions. A drag runs
 * beginDrag, dragTo and endDrag, and the last two do nothing unless the control is tracking.
 */
#include "kit/ui/slider.h"

#include <algorithm>

namespace kit {

Slider::~Slider() = default;

double Slider::clamped(double value) const {
    return std::clamp(value, minimum_, maximum_);
}

void Slider::setValue(double value, bool /*animated*/) {
    value_ = clamped(value);
}

void Slider::setMinimumValue(double minimum) {
    minimum_ = minimum;
    // The range is mended before the value is clamped, since std::clamp needs a minimum no greater
    // than the maximum.
    maximum_ = std::max(maximum_, minimum);
    value_ = clamped(value_);
}

void Slider::setMaximumValue(double maximum) {
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum);
    value_ = clamped(value_);
}

void Slider::beginDrag() {
    if (isTracking()) return;
    touchDown();
    valueAtTouchDown_ = value_;
}

void Slider::dragTo(double value) {
    if (!isTracking()) return;
    const double next = clamped(value);
    // Dragging on past an end clamps to the same value and sends nothing more.
    if (next == value_) return;
    value_ = next;
    if (continuous) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::endDrag() {
    if (!isTracking()) return;
    auto keep = weak_from_this().lock();  // an action may drop the last other owner
    // A drag from 0.2 to 0.8 and back sends nothing here. The action runs before touchUp, while
    // the slider is still tracking.
    if (!continuous && value_ != valueAtTouchDown_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    touchUp(true);
}

void Slider::describeExtra(Json& out) const {
    Control::describeExtra(out);
    out["value"] = value_;
    out["minimumValue"] = minimum_;
    out["maximumValue"] = maximum_;
    if (!continuous) out["continuous"] = false;
    if (minimumTrackTintColor) out["minimumTrackTintColor"] = colorJson(*minimumTrackTintColor);
    if (maximumTrackTintColor) out["maximumTrackTintColor"] = colorJson(*maximumTrackTintColor);
    if (thumbTintColor) out["thumbTintColor"] = colorJson(*thumbTintColor);
}

}  // namespace kit

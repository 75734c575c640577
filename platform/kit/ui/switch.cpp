/*
 * Holds an on/off state that a touch lifted inside flips.
 */
#include "kit/ui/switch.h"

namespace kit {

Switch::~Switch() = default;

void Switch::setOn(bool on, bool /*animated*/) {
    on_ = on;
}

void Switch::touchUp(bool inside) {
    // Settled before Control::touchUp, which may change the tracking state; the flip also precedes
    // it, so any action it runs reads the new state.
    const bool flips = inside && isTracking() && isEnabled();
    auto keep = weak_from_this().lock();  // an action may drop the last other owner
    if (flips) on_ = !on_;
    Control::touchUp(inside);
    if (flips) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::describeExtra(Json& out) const {
    Control::describeExtra(out);
    out["on"] = on_;
    if (onTintColor) out["onTintColor"] = colorJson(*onTintColor);
}

}  // namespace kit

/*
 * Keeps a control's enabled, selected and highlighted flags and turns touches into events for its
 * registered actions. A setter that changes its flag calls stateDidChange; one given the current
 * value does nothing. A touch opens with touchDown and ends in touchUp or touchCancel, with
 * tracking_ linking them, and the highlight is updated before the actions run.
 */
#include "kit/ui/control.h"

namespace kit {

Control::~Control() = default;

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cleared directly, not through setHighlighted, so disabling a highlighted control calls
    // stateDidChange once instead of twice.
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const {
    ControlState result = ControlState::Normal;
    if (highlighted_) result = result | ControlState::Highlighted;
    if (!enabled_) result = result | ControlState::Disabled;
    if (selected_) result = result | ControlState::Selected;
    return result;
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // The actions may drop the last other owner of this control.
    auto keep = weak_from_this().lock();
    actions_.send(*this, bits(events));
}

void Control::touchDown() {
    if (!enabled_) return;
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchUp(bool inside) {
    if (!enabled_ || !tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

// Leaves tracking_ set, so the touchUp that follows still reports.
void Control::touchDragExit() {
    if (!enabled_ || !tracking_) return;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchDragExit);
}

// Skips the enabled check, so a touch on a control disabled midway can still end.
void Control::touchCancel() {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void Control::tap() {
    touchDown();
    touchUp(true);
}

void Control::describeExtra(Json& out) const {
    if (!enabled_) out["enabled"] = false;
    if (selected_) out["selected"] = true;
    if (highlighted_) out["highlighted"] = true;
}

}  // namespace kit

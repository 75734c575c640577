/*
 * Runs a bar item's action when it is tapped and tells the bar when the item is enabled or
 * disabled.
 */
#include "kit/ui/bar_button_item.h"

namespace kit {

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    notifyChanged();
}

void BarButtonItem::setAction(std::weak_ptr<Object> target, Action action) {
    target_ = std::move(target);
    action_ = std::move(action);
}

void BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return;
    auto keep = weak_from_this().lock();  // the action may drop the last owner
    // Runs a copy, because the action may call setAction() and so destroy the stored function
    // while it is running.
    auto action = action_;
    action(*this);
}

}  // namespace kit

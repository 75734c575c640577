/*
 * Copies a navigation bar's look into a value and back, so that it can be saved, changed and
 * restored. Both functions must cover the same fields: one missing from either would not survive
 * the round trip.
 */
#include "screen/bar_look.h"

namespace mw {

BarLook BarLook::of(const kit::NavigationBar& bar) {
    BarLook look;
    look.barTintColor = bar.barTintColor;
    look.tintColor = bar.tintColor;
    look.titleTextAttributes = bar.ownTitleTextAttributes;
    look.backgroundImage = bar.backgroundImage;
    look.shadowImage = bar.shadowImage;
    look.barStyle = bar.barStyle;
    look.translucent = bar.translucent;
    return look;
}

void BarLook::applyTo(kit::NavigationBar& bar) const {
    bar.barTintColor = barTintColor;
    bar.tintColor = tintColor;
    bar.ownTitleTextAttributes = titleTextAttributes;
    bar.backgroundImage = backgroundImage;
    bar.shadowImage = shadowImage;
    bar.barStyle = barStyle;
    bar.translucent = translucent;
    // The title and items were drawn in the look they found.
    bar.reloadItems();
}

}  // namespace mw

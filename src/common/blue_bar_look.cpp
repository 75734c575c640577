/*
 * Gives a navigation bar the blue look and later puts its earlier look back. apply and restore
 * work as a pair through saved_.
 */
#include "common/blue_bar_look.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_bar.h"

namespace mw {

void BlueBarLook::apply(kit::NavigationController* navigation) {
    if (navigation == nullptr) return;
    const auto& bar = navigation->navigationBar();
    // Saved on the first call only, since a repeated apply would otherwise keep the blue look as
    // the earlier one.
    if (!saved_) saved_ = Saved{bar->barTintColor, bar->ownTitleTextAttributes};
    bar->barTintColor = barTint();
    kit::TextAttributes title;
    title.foregroundColor = kit::Color::whiteColor();
    title.font = kit::Font::named("Arial-BoldMT", titleSize_);
    bar->setTitleTextAttributes(title);
}

void BlueBarLook::restore(kit::NavigationController* navigation) {
    if (navigation == nullptr || !saved_) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = saved_->barTintColor;
    bar->ownTitleTextAttributes = saved_->titleTextAttributes;
    bar->reloadItems();
    // Lets the next apply save afresh.
    saved_.reset();
}

}  // namespace mw

/*
 * Styles the container's bar once in init and lays a red strip above it. settleStrip later decides
 * from the bar's current colour whether the strip shows, taking an unset colour as white; before
 * init has made the strip it does nothing.
 */
#include "screen/base_navigation_vc.h"

#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "screen/theme.h"

namespace mw {

BaseNavigationVC::~BaseNavigationVC() = default;

void BaseNavigationVC::init() {
    kit::NavigationController::init();
    const auto& bar = navigationBar();
    bar->tintColor = kBrandRed;
    kit::TextAttributes title;
    title.foregroundColor = kBrandRed;
    title.font = kit::Font::systemFont(20);
    bar->setTitleTextAttributes(title);
    bar->barTintColor = kit::Color::whiteColor();
    bar->translucent = false;

    // The bar starts below the status bar; this strip paints the status-bar area red.
    auto strip = kit::make<kit::View>(kit::Rect(0, -20, view()->frame().width(), 20));
    strip->backgroundColor = kBrandRed;
    if (keepsStrip_) {
        barView = strip;
        strip->hidden = isHiddenStatus_;
    }
    // As a subview of the bar, the strip moves and disappears together with it.
    bar->addSubview(strip);
    strip_ = strip;
}

void BaseNavigationVC::settleStrip() {
    if (!strip_) return;
    const auto& bar = navigationBar();
    strip_->hidden =
        isHiddenStatus_ || bar->barTintColor.value_or(kit::Color::whiteColor()) != kit::Color::whiteColor();
}

}  // namespace mw

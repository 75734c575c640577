/*
 * Keeps a spinner's state, where the style alone decides its size, and starting, stopping or
 * changing the hiding rule updates the hidden flag.
 */
#include "kit/ui/activity_indicator_view.h"

namespace kit {

namespace {
double sideFor(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect(0, 0, sideFor(style), sideFor(style))), style_(style) {
    // A new spinner is stopped and hidesWhenStopped is on, so it begins hidden.
    hidden = true;
    userInteractionEnabled = false;
}

ActivityIndicatorView::~ActivityIndicatorView() = default;

void ActivityIndicatorView::setStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setFrame(Rect(frame().origin, sizeThatFits({})));
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // A stopped spinner follows the new rule at once, so false shows it; an animating one stays
    // visible until it stops.
    if (!animating_) hidden = hides;
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    hidden = false;
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) hidden = true;
}

Size ActivityIndicatorView::sizeThatFits(const Size&) const {
    return {sideFor(style_), sideFor(style_)};
}

void ActivityIndicatorView::describeExtra(Json& out) const {
    if (animating_) out["animating"] = true;
}

}  // namespace kit

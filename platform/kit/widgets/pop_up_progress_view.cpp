/*
 * Holds a progress value and places a percentage label above the matching point of the bar.
 * Setters that affect the label's text, font, background, visibility or position store their value
 * and then call updatePopUp(), which rebuilds all of these from the stored members. The text
 * colour is the exception and goes directly to the label.
 */
#include "kit/widgets/pop_up_progress_view.h"

#include <algorithm>
#include <cmath>

#include "kit/foundation/format.h"
#include "kit/ui/label.h"

namespace kit {

namespace {

// Room around the text inside the pop-up.
constexpr double kPopUpPaddingX = 6;
constexpr double kPopUpPaddingY = 2;
}  // namespace

PopUpProgressView::~PopUpProgressView() = default;

void PopUpProgressView::init() {
    popUp_ = make<Label>();
    popUp_->textAlignment = TextAlignment::Center;
    popUp_->textColor = Color::whiteColor();
    popUp_->layer.cornerRadius = 4;
    popUp_->layer.masksToBounds = true;
    popUp_->hidden = true;
    addSubview(popUp_);
    updatePopUp();
}

void PopUpProgressView::setProgress(double progress, bool animated) {
    // NaN is handled apart because clamping would let it through; other values are limited, so 1.3
    // becomes 1.
    progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    lastAnimated_ = animated;
    updatePopUp();
}

void PopUpProgressView::setPopUpViewColor(const Color& color) {
    popUpColor_ = color;
    updatePopUp();
}

void PopUpProgressView::setFont(const Font& font) {
    font_ = font;
    updatePopUp();
}

void PopUpProgressView::setTextColor(const Color& color) {
    // Needs init() to have run, because no member keeps this colour for a label made later.
    popUp_->textColor = color;
}

void PopUpProgressView::showPopUpViewAnimated(bool) {
    popUpVisible_ = true;
    updatePopUp();
}

void PopUpProgressView::hidePopUpViewAnimated(bool) {
    popUpVisible_ = false;
    updatePopUp();
}

std::string PopUpProgressView::popUpText() const {
    return format("%.0f%%", progress_ * 100);
}

void PopUpProgressView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    updatePopUp();
}

void PopUpProgressView::updatePopUp() {
    // The label exists only from init() on; a frame, font or value set earlier is kept and applied
    // when init() calls this method.
    if (!popUp_) return;
    popUp_->setFont(font_);
    popUp_->backgroundColor = popUpColor_;
    popUp_->setText(popUpText());
    popUp_->hidden = !popUpVisible_;
    const Size text = popUp_->sizeThatFits({0, 0});
    const Size size{text.width + 2 * kPopUpPaddingX, text.height + 2 * kPopUpPaddingY};
    const double width = frame().width();
    const double centre = width * progress_;
    // On a 200-wide bar with a 40-wide pop-up, x stays within 0 and 160, so progress 0.95 gives
    // 170 and is held at 160. If the pop-up is wider than the bar, say 40 on 30, the limits become
    // -10 and 0; the min and max keep them in the order std::clamp requires.
    const double x = std::clamp(centre - size.width / 2, std::min(0.0, width - size.width),
                                std::max(0.0, width - size.width));
    // The negative y puts the label above the bar: a height of 20 and the gap of 4 give -24, so
    // its lower edge lies at -4.
    popUp_->setFrame(Rect(x, -size.height - kPopUpGap, size.width, size.height));
}

void PopUpProgressView::describeExtra(Json& out) const {
    out["progress"] = progress_;
    out["text"] = popUpText();
    out["popUpVisible"] = popUpVisible_;
    out["popUpColor"] = colorJson(popUpColor_);
    out["trackTintColor"] = colorJson(trackTintColor);
    out["progressTintColor"] = colorJson(progressTintColor);
}

}  // namespace kit

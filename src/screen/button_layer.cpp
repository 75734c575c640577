/*
 * Makes a button that repaints its own background as its state changes. init sets the colours,
 * hooks up the touch handlers and applies the look; from then on touchDown and touchUpOther swap
 * the background during a press, and setEnabled picks it from the flag. Each change reads the
 * colour fields afresh, so a new value in a field shows at the next change that uses it.
 */
#include "screen/button_layer.h"

#include "kit/ui/font.h"
#include "kit/ui/label.h"
#include "screen/theme.h"

namespace mw {

namespace {
// The darker red behind a pressed or disabled button.
const kit::Color kButtonLayerPressedRed = kit::Color::rgb(197, 30, 63);
}  // namespace

ButtonLayer::~ButtonLayer() = default;

std::shared_ptr<ButtonLayer> ButtonLayer::initWithNoCornerFrame(const kit::Rect& frame,
                                                                const std::string& title) {
    return kit::make<ButtonLayer>(frame, title, Corners{false});
}

void ButtonLayer::init() {
    // Must come before the lines below, which read the colours it fills in.
    defaulColor();
    // Wired first, so these run before any action the screen adds.
    addStateChangeEvent();
    backgroundColor = nomarlBackgroundColor;
    setTitleColor(normalTextColor, kit::ControlState::Normal);
    setTitleColor(disableTextColor, kit::ControlState::Disabled);
    titleLabel()->setFont(kit::Font::systemFont(15));
    setTitle(title_, kit::ControlState::Normal);
    if (rounded_) {
        layer.masksToBounds = true;
        layer.cornerRadius = 5;
    }
}

void ButtonLayer::setEnabled(bool enabled) {
    kit::Button::setEnabled(enabled);
    backgroundColor = enabled ? nomarlBackgroundColor : disbaleBackgroundColor;
}

void ButtonLayer::defaulColor() {
    nomarlBackgroundColor = kBrandRed;
    hightBackgroundColor = kButtonLayerPressedRed;
    disbaleBackgroundColor = kButtonLayerPressedRed;
    normalTextColor = kit::Color::whiteColor();
    disableTextColor = kCaptionGrey;
}

void ButtonLayer::addStateChangeEvent() {
    // Needs the button to be held by a shared pointer already, so the wiring is done from init and
    // not in the constructor.
    auto self = sharedAs<ButtonLayer>();
    // The cast picks the overload taking the sender, since the using-declaration brings the
    // inherited touchDown into the same scope.
    addTarget(self, static_cast<void (ButtonLayer::*)(kit::Control&)>(&ButtonLayer::touchDown),
              kit::ControlEvent::TouchDown);
    addTarget(self, &ButtonLayer::touchUpOther,
              kit::ControlEvent::TouchUpInside | kit::ControlEvent::TouchUpOutside |
                  kit::ControlEvent::TouchCancel);
}

void ButtonLayer::touchDown(kit::Control&) {
    backgroundColor = hightBackgroundColor;
}

void ButtonLayer::touchUpOther(kit::Control&) {
    backgroundColor = nomarlBackgroundColor;
}

}  // namespace mw

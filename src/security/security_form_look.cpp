/*
 * Supplies the shared pieces of the security screens: bar title, button and label looks, framed
 * fields and the bare-page control. The look functions only fill in a value for the caller to pass
 * on, while the add functions put a finished view into the parent and return it for wiring.
 */
#include "security/security_form_look.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

void dressSecurityBar(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    if (auto navigation = screen.navigationController()) dressAccountBar(*navigation->navigationBar());
}

ButtonLook greenButtonLook(const kit::Font& font, double radius, kit::ButtonType type) {
    return ButtonLook{.type = type,
                      .font = font,
                      .titleColor = kit::Color::whiteColor(),
                      .background = kBorrowGreen,
                      .cornerRadius = radius,
                      .clipsToBounds = true};
}

LabelLook formLabelLook(const kit::Font& font, const kit::Color& color) {
    return LabelLook{.font = font, .textColor = color, .background = std::nullopt};
}

std::shared_ptr<kit::TextField> addFramedField(kit::View& parent, const kit::Rect& frame, double borderWidth,
                                               const kit::Color& border, double radius) {
    auto field = kit::make<kit::TextField>(frame);
    field->borderStyle = kit::TextBorderStyle::None;
    field->backgroundColor = kit::Color::whiteColor();
    field->layer.borderWidth = borderWidth;
    field->layer.borderColor = border;
    field->layer.cornerRadius = radius;
    parent.addSubview(field);
    return field;
}

std::shared_ptr<kit::Control> addPageControl(kit::View& parent) {
    // The size is taken from the parent once, here; nothing in this function makes the control
    // follow a later change of the parent's bounds.
    auto control = kit::make<kit::Control>(parent.bounds());
    control->backgroundColor = kit::Color::clear();
    parent.addSubview(control);
    return control;
}

void resignDirectFields(kit::View& parent) {
    // Only one level is searched: a field inside a nested view keeps the keyboard, and subviews of
    // other kinds cast to null and are skipped.
    for (const auto& subview : parent.subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
}

}  // namespace mw

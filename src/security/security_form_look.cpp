#include "security/security_form_look.h"

#include "common/color_tools.h"
#include "common/framed_form_look.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"

namespace mw {

void dressSecurityBar(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    if (auto navigation = screen.navigationController()) dressAccountBar(*navigation->navigationBar());
}

std::shared_ptr<kit::Button> addGreenButton(kit::View& parent, const kit::Rect& frame,
                                            const std::string& title, const kit::Font& font, double radius,
                                            kit::ButtonType type) {
    auto button = kit::Button::withType(type);
    button->setFrame(frame);
    button->backgroundColor = ColorTools::colorWithHexString("#18b15f");
    button->titleLabel()->font = font;
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->layer.cornerRadius = radius;
    button->clipsToBounds = true;
    parent.addSubview(button);
    return button;
}

std::shared_ptr<kit::Label> addFormLabel(kit::View& parent, const kit::Rect& frame, const std::string& text,
                                         const kit::Font& font, const kit::Color& color) {
    auto label = kit::make<kit::Label>(frame);
    label->setText(text);
    label->font = font;
    label->textColor = color;
    label->textAlignment = kit::TextAlignment::Left;
    parent.addSubview(label);
    return label;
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
    auto control = kit::make<kit::Control>(parent.bounds());
    control->backgroundColor = kit::Color::clear();
    parent.addSubview(control);
    return control;
}

void resignDirectFields(kit::View& parent) {
    for (const auto& subview : parent.subviews()) {
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(subview)) field->resignFirstResponder();
    }
}

}  // namespace mw

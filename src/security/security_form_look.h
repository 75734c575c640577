#pragma once

#include <memory>
#include <string>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/geometry.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "screen/ui_init_method.h"

namespace mw {

// The look the deal-password, e-mail, second safe-phone and push-setting
// screens share: they style their container's bar themselves (blue, a white
// "Arial-BoldMT" 18-point title; the bar is shared, so the look stays for
// the screens shown after them), a white "nav_back" item on the left, a grey
// page and full-width green action buttons.

// Titles `screen` and dresses the bar of the container it shows in, if any.
void dressSecurityBar(kit::ViewController& screen, const std::string& title);

// The white "nav_back" item sending `action` to `target`.
template <class T>
std::shared_ptr<kit::BarButtonItem> securityBackItem(const std::shared_ptr<T>& target, void (T::*action)()) {
    auto item = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    item->tintColor = kit::Color::whiteColor();
    item->setTargetAction(target, action);
    return item;
}

// The green action button: a white title in `font` on the borrowing green,
// corners of `radius`, clipped; the caller wires it.
ButtonLook greenButtonLook(const kit::Font& font, double radius,
                           kit::ButtonType type = kit::ButtonType::System);

// A form label: the text in `font` and `color` on no background.
LabelLook formLabelLook(const kit::Font& font, const kit::Color& color);

// A borderless white field with a thin `border` line, added to `parent`.
std::shared_ptr<kit::TextField> addFramedField(kit::View& parent, const kit::Rect& frame, double borderWidth,
                                               const kit::Color& border, double radius = 0);

// A clear control as large as `parent`, laid under everything added later:
// a touch on the bare page reaches it (the screens end editing with it).
std::shared_ptr<kit::Control> addPageControl(kit::View& parent);

// Every text field among `parent`'s direct subviews gives up the keyboard.
void resignDirectFields(kit::View& parent);

}  // namespace mw

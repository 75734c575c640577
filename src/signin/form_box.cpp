/*
 * Builds the framed boxes of a form and the rows inside them. A caller makes a box first, then
 * adds rows to it at the tops it chooses, and keeps the returned fields to read what was typed.
 * Nothing here tracks the rows, so their spacing is up to the caller.
 */
#include "signin/form_box.h"

#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "screen/form_style.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kRowIconLeft = 5;
constexpr double kRowIconSize = 32;
constexpr double kSeparatorHeight = 25;
constexpr double kFieldRightMargin = 5;
}  // namespace

std::shared_ptr<kit::View> addFormBox(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame) {
    return UIInitViewWithBorder(parent, kit::Color::clear(), kFormBorder, frame, 1, 5);
}

std::shared_ptr<kit::TextField> addFormRow(const std::shared_ptr<kit::View>& box, double top,
                                           const std::string& icon, const std::string& placeholder,
                                           const std::weak_ptr<kit::TextFieldDelegate>& delegate,
                                           double fieldWidth) {
    // Centred in the row's height: (50 - 32) / 2 puts the icon 9 points below `top`.
    auto iconView = kit::make<kit::ImageView>(
        kit::Rect(kRowIconLeft, top + (kFormRowHeight - kRowIconSize) / 2, kRowIconSize, kRowIconSize));
    iconView->image = kit::Image::named(icon);
    box->addSubview(iconView);

    // The line stands at x = 5 + 32 + 5 = 42, which leaves 5 points before the field at 48; moving
    // the icon means checking kFormFieldLeft too.
    UIInitView(box, kRuleGrey,
               kit::Rect(iconView->frame().maxX() + 5, top + (kFormRowHeight - kSeparatorHeight) / 2, 1,
                         kSeparatorHeight));

    // Without a positive width the field fills the box less a 5-point margin: a 300-point box
    // gives 300 - 48 - 5 = 247.
    const double width =
        fieldWidth > 0 ? fieldWidth : box->frame().width() - kFormFieldLeft - kFieldRightMargin;
    auto field = kit::make<kit::TextField>(kit::Rect(kFormFieldLeft, top, width, kFormRowHeight));
    field->placeholder = placeholder;
    field->font = kit::Font::systemFont(14);
    field->textColor = kTitleText;
    field->textAlignment = kit::TextAlignment::Left;
    field->keyboardType = kit::KeyboardType::Default;
    field->returnKeyType = kit::ReturnKeyType::Done;
    field->delegate = delegate;
    box->addSubview(field);
    return field;
}

}  // namespace mw

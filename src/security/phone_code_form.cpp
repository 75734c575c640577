/*
 * Lays out a page with a number box, a code box with a button beside it, and a confirm button, and
 * hands the pieces back in one value. The tops are fixed, while the widths of the number box and
 * both buttons follow the page width given. The caller supplies the number content and the field's
 * delegate, and attaches actions to the buttons afterwards.
 */
#include "security/phone_code_form.h"

#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "screen/form_style.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kCodeFieldWidth = 120;
constexpr double kSureHeight = 44;

// A clipped, rounded box with its icon and the separator right of it.
std::shared_ptr<kit::View> addBox(const std::shared_ptr<kit::View>& page, const kit::Rect& frame,
                                  const std::string& icon) {
    auto box = UIInitViewWithBorder(page, kit::Color::clear(), kFormBorder, frame, 1, 5);
    box->clipsToBounds = true;
    // The icon is centred in a 40 high box (4 + 32 + 4) and ends at 38, before the rule at 44 and
    // the content at 55.
    auto iconView = kit::make<kit::ImageView>(kit::Rect(6, 4, 32, 32));
    iconView->image = kit::Image::named(icon);
    box->addSubview(iconView);
    UIInitView(box, kRuleGrey, kit::Rect(44, 7, 1, 25));
    return box;
}
}  // namespace

PhoneCodeForm PhoneCodeForm::build(const std::shared_ptr<kit::View>& page, double width,
                                   const std::shared_ptr<kit::View>& numberContent, double numberWidth,
                                   const std::weak_ptr<kit::TextFieldDelegate>& delegate) {
    PhoneCodeForm form;
    form.numberBox = addBox(page, kit::Rect(kFormMargin, 16, width - 2 * kFormMargin, kBoxHeight), "iphone");
    // Replaces any frame the caller gave; the position counts from the box's corner, not the
    // page's.
    numberContent->setFrame(kit::Rect(kContentLeft, 0, numberWidth, kBoxHeight));
    form.numberBox->addSubview(numberContent);

    form.codeBox =
        addBox(page, kit::Rect(kFormMargin, 71, kFormCodeBoxWidth, kBoxHeight), "Verification_code");
    form.codeField = kit::make<kit::TextField>(kit::Rect(kContentLeft, 0, kCodeFieldWidth, kBoxHeight));
    form.codeField->textAlignment = kit::TextAlignment::Left;
    form.codeField->font = kit::Font::systemFont(14);
    form.codeField->textColor = kTitleText;
    form.codeField->placeholder = "请输入短信验证码";
    form.codeField->keyboardType = kit::KeyboardType::PhonePad;
    form.codeField->delegate = delegate;
    form.codeBox->addSubview(form.codeField);

    // The button starts 10 right of the code box and takes the rest up to the margin, so its right
    // edge lines up with the number box. The page must be wider than besideX + kFormMargin, or no
    // width is left.
    const double besideX = kFormMargin + kFormCodeBoxWidth + 10;
    form.verifyBtn = kit::make<ButtonLayer>(kit::Rect(besideX, 71, width - besideX - kFormMargin, kBoxHeight),
                                            "获取验证码");
    page->addSubview(form.verifyBtn);
    form.sureBtn =
        kit::make<ButtonLayer>(kit::Rect(kFormMargin, 131, width - 2 * kFormMargin, kSureHeight), "确定");
    page->addSubview(form.sureBtn);
    return form;
}

}  // namespace mw

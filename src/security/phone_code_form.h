#pragma once

#include <memory>

#include "kit/ui/text_field.h"
#include "kit/ui/view.h"
#include "screen/button_layer.h"

namespace mw {

// The form both safe-phone screens share: a bordered number box (icon
// "iphone"), a bordered SMS-code box with the get-code button beside it, and
// "确定" below. The screens wire the two buttons themselves.
class PhoneCodeForm {
  public:
    // Builds the form into `page`, `width` wide; `numberContent` (the screen's
    // number label or field) goes into the number box, `numberWidth` wide.
    static PhoneCodeForm build(const std::shared_ptr<kit::View>& page, double width,
                               const std::shared_ptr<kit::View>& numberContent, double numberWidth,
                               const std::weak_ptr<kit::TextFieldDelegate>& delegate);

    std::shared_ptr<kit::View> numberBox;
    std::shared_ptr<kit::View> codeBox;
    std::shared_ptr<kit::TextField> codeField;
    std::shared_ptr<ButtonLayer> verifyBtn;
    std::shared_ptr<ButtonLayer> sureBtn;

    // Where the number content starts in its box, and how tall the boxes are.
    static constexpr double kContentLeft = 55;
    static constexpr double kBoxHeight = 40;
};

}  // namespace mw

/*
 * Builds a form row's title label and right-aligned text field, with the field's place derived
 * from the title's frame and the screen width.
 */
#include "screen/add_bank_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_view_frame.h"

namespace mw {

AddBankCell::~AddBankCell() = default;

// Each call adds another label and field, so it should run once, through init().
void AddBankCell::createView() {
    const kit::Color textColor = kFormText;
    const kit::Font font = kit::Font::systemFont(14);
    titleL = UIInitLabel(kit::Rect(15, 12, 100, 20), LabelLook{.font = font, .textColor = textColor},
                         std::string(), contentView().get());

    // The title ends at 115, so the field starts at 125. On a 320 pt screen it is 165 wide and
    // ends at 290, leaving 30 free.
    const double left = Frame::right(*titleL) + 10;
    const double width = mainScreenSize().width - (Frame::right(*titleL) + 40);
    writeText = kit::make<kit::TextField>(kit::Rect(left, 0, width, 44));
    writeText->textAlignment = kit::TextAlignment::Right;
    writeText->textColor = textColor;
    writeText->font = font;
    writeText->returnKeyType = kit::ReturnKeyType::Done;
    contentView()->addSubview(writeText);
}

}  // namespace mw

/*
 * Builds the three labels of a limits row on the cell's content view; they are null until
 * createView has run, and their text is set from outside.
 */
#include "funds/bank_info_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

BankInfoCell::~BankInfoCell() = default;

void BankInfoCell::createView() {
    const double third = mainScreenSize().width / 3;
    const kit::Font font = kit::Font::systemFont(14);
    // On a screen 360 wide the columns start at 0, 120 and 240.
    const auto column = [&](int index) {
        return UIInitLabel(
            kit::Rect(third * index, 0, third, 44),
            LabelLook{.font = font, .textColor = kCaptionGrey, .alignment = kit::TextAlignment::Center},
            std::nullopt, contentView().get());
    };
    bankNameL = column(0);
    oneMoneyL = column(1);
    dayMoneyL = column(2);
}

}  // namespace mw

/*
 * Builds a bill row's views at frames computed from the screen width. Until init has run the view
 * pointers are null, so texts and badges can be set only after it.
 */
#include "account/financial_bills_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

FinancialBillsCell::~FinancialBillsCell() = default;

// The title ends where the amount begins: on a 320 point screen it runs from 10 to 190, and
// moneyFrame starts at 190.
kit::Rect FinancialBillsCell::titleFrame(double width) {
    return kit::Rect(10, 8, width - 140, 20);
}

// Together with repayFrame this leaves 10 points between the badges: at 320 wide they span 220 to
// 240 and 250 to 280.
kit::Rect FinancialBillsCell::overdueFrame(double width) {
    return kit::Rect(width - 100, 32, 20, 20);
}

kit::Rect FinancialBillsCell::repayFrame(double width) {
    return kit::Rect(width - 70, 32, 30, 20);
}

kit::Rect FinancialBillsCell::moneyFrame(double width) {
    return kit::Rect(width - 130, 8, 100, 20);
}

kit::Rect FinancialBillsCell::timeFrame() {
    return kit::Rect(10, 30, 88, 15);
}

void FinancialBillsCell::init() {
    const double width = mainScreenSize().width;
    const auto self = sharedAs<kit::View>();
    titleLabel = UIInitLabel(titleFrame(width), LabelLook{.font = kit::Font::boldSystemFont(14)},
                             std::nullopt, self.get());
    // The badges stay empty until a screen sets them.
    overdueView = kit::make<kit::ImageView>(overdueFrame(width));
    addSubview(overdueView);
    repayView = kit::make<kit::ImageView>(repayFrame(width));
    addSubview(repayView);
    moneyLabel =
        UIInitLabel(moneyFrame(width),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
    timeLabel = UIInitLabel(
        timeFrame(), LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()},
        std::nullopt, self.get());
}

}  // namespace mw

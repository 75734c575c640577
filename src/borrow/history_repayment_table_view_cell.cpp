/*
 * Builds the fixed layout of one repayment row: a title line, and below it two icons, the amount
 * and the date. Texts and images are left for the code that fills the cell.
 */
#include "borrow/history_repayment_table_view_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

HistoryRepaymentTableViewCell::~HistoryRepaymentTableViewCell() = default;

// Positions come from the frame width at the moment of the call, so the frame has to be set first.
// At width 320 the title is 295 wide and the date runs from 220 to 310.
void HistoryRepaymentTableViewCell::init() {
    const auto self = sharedAs<kit::View>();
    const double width = frame().width();
    titleLabel = UIInitLabel(kit::Rect(5, 5, width - 25, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, self.get());
    overdueView = kit::make<kit::ImageView>(kit::Rect(10, 32, 20, 20));
    addSubview(overdueView);
    repayView = kit::make<kit::ImageView>(kit::Rect(35, 32, 30, 20));
    addSubview(repayView);
    moneyLabel =
        UIInitLabel(kit::Rect(70, 30, 200, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
    timeLabel =
        UIInitLabel(kit::Rect(width - 100, 30, 90, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .alignment = kit::TextAlignment::Right},
                    std::nullopt, self.get());
}

}  // namespace mw

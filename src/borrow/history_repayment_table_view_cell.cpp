#include "borrow/history_repayment_table_view_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

HistoryRepaymentTableViewCell::~HistoryRepaymentTableViewCell() = default;

void HistoryRepaymentTableViewCell::init() {
    const auto self = sharedAs<kit::View>();
    const double width = frame().width();
    titleLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(5, 5, width - 25, 20));
    overdueView = kit::make<kit::ImageView>(kit::Rect(10, 32, 20, 20));
    addSubview(overdueView);
    repayView = kit::make<kit::ImageView>(kit::Rect(35, 32, 30, 20));
    addSubview(repayView);
    moneyLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(13),
                             kit::Color::grayColor(), false, kit::Rect(70, 30, 200, 20));
    timeLabel = UIInitLabel(self, kit::TextAlignment::Right, std::nullopt, kit::Font::boldSystemFont(13),
                            kit::Color::blackColor(), false, kit::Rect(width - 100, 30, 90, 20));
}

}  // namespace mw

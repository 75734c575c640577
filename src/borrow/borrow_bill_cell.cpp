#include "borrow/borrow_bill_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

BorrowBillCell::~BorrowBillCell() = default;

void BorrowBillCell::init() {
    const auto self = sharedAs<kit::View>();
    titleLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(5, 5, frame().width(), 20));
    overdueView = kit::make<kit::ImageView>(kit::Rect(10, 32, 20, 20));
    addSubview(overdueView);
    repayView = kit::make<kit::ImageView>(kit::Rect(35, 32, 30, 20));
    addSubview(repayView);
    moneyLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(13),
                             kit::Color::grayColor(), false, kit::Rect(70, 30, 200, 20));
}

}  // namespace mw

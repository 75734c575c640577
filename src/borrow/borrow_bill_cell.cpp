/*
 * Builds the row's title line and, beneath it, two image views and an amount label side by side at
 * fixed frames. The constructor creates none of them, so init() has to run before a caller touches
 * the labels or pictures.
 */
#include "borrow/borrow_bill_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

BorrowBillCell::~BorrowBillCell() = default;

void BorrowBillCell::init() {
    const auto self = sharedAs<kit::View>();
    titleLabel = UIInitLabel(kit::Rect(5, 5, frame().width(), 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, self.get());
    overdueView = kit::make<kit::ImageView>(kit::Rect(10, 32, 20, 20));
    addSubview(overdueView);
    repayView = kit::make<kit::ImageView>(kit::Rect(35, 32, 30, 20));
    addSubview(repayView);
    moneyLabel =
        UIInitLabel(kit::Rect(70, 30, 200, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
}

}  // namespace mw

/*
 * Lays out a completed investment's row: init builds two labels and two image views inside the
 * content view and keeps them in public fields for the screen to fill.
 */
#include "account/completed_financial_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

CompletedFinancialCell::~CompletedFinancialCell() = default;

void CompletedFinancialCell::init() {
    auto content = contentView();
    titleLabel = UIInitLabel(kit::Rect(5, 5, frame().width(), 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, content.get());
    // Both badges and the amount start at y 35 and end at 55.
    stateImg = kit::make<kit::ImageView>(kit::Rect(10, 35, 40, 20));
    content->addSubview(stateImg);
    typeImg = kit::make<kit::ImageView>(kit::Rect(65, 35, 20, 20));
    content->addSubview(typeImg);
    moneyLabel =
        UIInitLabel(kit::Rect(100, 35, 200, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    std::nullopt, content.get());
}

}  // namespace mw

#include "account/completed_financial_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

CompletedFinancialCell::~CompletedFinancialCell() = default;

void CompletedFinancialCell::init() {
    auto content = contentView();
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(5, 5, frame().width(), 20));
    stateImg = kit::make<kit::ImageView>(kit::Rect(10, 35, 40, 20));
    content->addSubview(stateImg);
    typeImg = kit::make<kit::ImageView>(kit::Rect(65, 35, 20, 20));
    content->addSubview(typeImg);
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(13),
                             kit::Color::grayColor(), false, kit::Rect(100, 35, 200, 20));
}

}  // namespace mw

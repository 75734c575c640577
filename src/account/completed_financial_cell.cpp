#include "account/completed_financial_cell.h"

#include "common/color_tools.h"
#include "common/ui_init_method.h"
#include "kit/ui/application.h"

namespace mw {

namespace {

constexpr double kArrowRoom = 40;
constexpr double kSecondLine = 35;

}  // namespace

CompletedFinancialCell::~CompletedFinancialCell() = default;

void CompletedFinancialCell::init() {
    const double width = kit::Application::shared().mainScreenSize().width;
    auto content = contentView();
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             kit::Color::blackColor(), false, kit::Rect(10, 8, width - 10 - kArrowRoom, 20));
    stateImg = kit::make<kit::ImageView>(kit::Rect(10, kSecondLine, 40, 20));
    content->addSubview(stateImg);
    typeImg = kit::make<kit::ImageView>(kit::Rect(55, kSecondLine, 20, 20));
    content->addSubview(typeImg);
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             ColorTools::colorWithHexString("#e34f4f"), false,
                             kit::Rect(85, kSecondLine, width - 85 - kArrowRoom, 20));
}

}  // namespace mw

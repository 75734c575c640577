#include "account/receiving_money_cell.h"

#include "common/color_tools.h"
#include "common/ui_init_method.h"
#include "kit/ui/image.h"

namespace mw {

ReceivingMoneyCell::ReceivingMoneyCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                             kit::Color::blackColor(), false, kit::Rect(10, 8, 220, 20));
    stateLabel = UIInitLabel(content, kit::TextAlignment::Center, std::nullopt, kit::Font::systemFont(12),
                             kit::Color::whiteColor(), false, kit::Rect(10, 36, 60, 18));
    stateLabel->backgroundColor = ColorTools::colorWithHexString("#18b15f");
    stateLabel->layer.cornerRadius = 3;
    stateLabel->layer.masksToBounds = true;
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(14),
                             ColorTools::colorWithHexString("#e34f4f"), false, kit::Rect(80, 35, 150, 20));
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    moreBtn->setImage(kit::Image::named(kMoreImage), kit::ControlState::Normal);
    content->addSubview(moreBtn);
    expandBtn = kit::Button::withType(kit::ButtonType::Custom);
    content->addSubview(expandBtn);
    layoutSubviews();
}

ReceivingMoneyCell::~ReceivingMoneyCell() = default;

void ReceivingMoneyCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    expandBtn->setFrame(kit::Rect(width - kExpandWidth, kExpandTop, kExpandWidth, kExpandHeight));
    moreBtn->setFrame(kit::Rect(width - kExpandWidth - 30, 20, 25, 25));
}

}  // namespace mw

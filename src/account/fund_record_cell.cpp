#include "account/fund_record_cell.h"

#include "kit/ui/image.h"
#include "screen/ui_init_method.h"

namespace mw {

FundRecordCell::~FundRecordCell() = default;

void FundRecordCell::init() {
    const auto self = sharedAs<FundRecordCell>();
    const double width = bounds().width();
    const kit::Color grey = kit::Color::grayColor();
    moneyLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                             grey, false, kit::Rect(10, 8, width, 20));
    wayLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14), grey,
                           false, kit::Rect(10, 32, 200, 20));
    timeLabel = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(12), grey,
                            false, kit::Rect(width - 40, 8, 80, 15));
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    moreBtn->setFrame(kit::Rect(285, 25, 30, 30));
    moreBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named(kCollapseImage), kit::ControlState::Highlighted);
    addSubview(moreBtn);
}

}  // namespace mw

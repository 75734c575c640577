/*
 * Builds a fund-record row from three labels and an arrow button placed directly on the cell. The
 * labels are made without text.
 */
#include "account/fund_record_cell.h"

#include "kit/ui/image.h"
#include "screen/ui_init_method.h"

namespace mw {

FundRecordCell::~FundRecordCell() = default;

// Frames are computed once from the cell's current width, so the cell needs its final width before
// this call; a later resize does not run this again.
void FundRecordCell::init() {
    const auto self = sharedAs<FundRecordCell>();
    const double width = bounds().width();
    const kit::Color grey = kit::Color::grayColor();
    moneyLabel = UIInitLabel(kit::Rect(10, 8, width, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = grey},
                             std::nullopt, self.get());
    wayLabel = UIInitLabel(kit::Rect(10, 32, 200, 20),
                           LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = grey}, std::nullopt,
                           self.get());
    timeLabel = UIInitLabel(kit::Rect(width - 40, 8, 80, 15),
                            LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = grey}, std::nullopt,
                            self.get());
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    // A fixed frame from x 285 to 315, which unlike the time label does not follow the width.
    moreBtn->setFrame(kit::Rect(285, 25, 30, 30));
    moreBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    // The second arrow shows only while the button is pressed.
    moreBtn->setImage(kit::Image::named(kCollapseImage), kit::ControlState::Highlighted);
    addSubview(moreBtn);
}

}  // namespace mw

/*
 * Lays out a manager's row at fixed positions, with only the biography varying in height.
 * setContentStr stores the text and asks for a layout, and layoutSubviews then measures it with
 * cellHeight. The row height is built on the same measure, so label and row grow together.
 */
#include "info/manager_cell.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// The cell's texts: kit's own background, none set.
LabelLook managerTextLook(const kit::Color& color) {
    return LabelLook{.font = kit::Font::systemFont(14), .textColor = color, .background = std::nullopt};
}
}  // namespace

ManagerCell::~ManagerCell() = default;

void ManagerCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    managerImageV = kit::make<kit::ImageView>(kit::Rect(30, 0, 80, 104));
    managerImageV->layer.cornerRadius = 7;
    managerImageV->clipsToBounds = true;
    contentView()->addSubview(managerImageV);

    const kit::Rect portrait = managerImageV->frame();
    // The portrait ends at x 110 and y 104, so both texts start at x 130, the name at y 68 and the
    // position at y 86, whose bottom edge meets the portrait's.
    nameL = UIInitLabel(kit::Rect(portrait.maxX() + 20, portrait.maxY() - 36, width - 153, 18),
                        managerTextLook(kBodyText), std::nullopt, contentView().get());
    positionL = UIInitLabel(kit::Rect(portrait.maxX() + 20, portrait.maxY() - 18, width - 153, 18),
                            managerTextLook(kAmountOrange), std::nullopt, contentView().get());
    LabelLook contentLook = managerTextLook(kCaptionGrey);
    contentLook.numberOfLines = 0;
    // Starts at y 119, so kFixedHeight (125) leaves 6 pt below a biography. The 20 is a
    // placeholder until layoutSubviews sets the height.
    contentL = UIInitLabel(kit::Rect(30, portrait.maxY() + 15, width - 60, 20), contentLook, std::nullopt,
                           contentView().get());
}

double ManagerCell::cellHeight(const std::string& text) {
    // Font and width must match those contentL gets in init, or the measured lines differ from the
    // drawn ones.
    return DataHelper::heightWithString(text, kit::Font::systemFont(14), mainScreenSize().width - 60);
}

void ManagerCell::setContentStr(const std::string& text) {
    contentStr = text;
    contentL->setText(text);
    setNeedsLayout();
}

void ManagerCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The cell lays out while it is still building its views.
    if (!contentL) return;
    const kit::Rect frame = contentL->frame();
    contentL->setFrame(
        kit::Rect(frame.x(), frame.y(), frame.width(), std::max(20.0, cellHeight(contentStr))));
}

}  // namespace mw

#include "info/manager_cell.h"

#include <algorithm>

#include "common/data_helper.h"
#include "common/main_screen.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> plainLabel(const kit::Rect& frame, const kit::Color& color) {
    auto label = kit::make<kit::Label>(frame);
    label->textAlignment = kit::TextAlignment::Left;
    label->font = kit::Font::systemFont(14);
    label->textColor = color;
    return label;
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
    nameL = plainLabel(kit::Rect(portrait.maxX() + 20, portrait.maxY() - 36, width - 153, 18),
                       kit::Color::rgb(51, 51, 51));
    contentView()->addSubview(nameL);
    positionL = plainLabel(kit::Rect(portrait.maxX() + 20, portrait.maxY() - 18, width - 153, 18),
                           kit::Color::rgb(255, 142, 93));
    contentView()->addSubview(positionL);
    contentL =
        plainLabel(kit::Rect(30, portrait.maxY() + 15, width - 60, 20), kit::Color::rgb(127, 127, 127));
    contentL->numberOfLines = 0;
    contentView()->addSubview(contentL);
}

double ManagerCell::cellHeight(const std::string& text) {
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

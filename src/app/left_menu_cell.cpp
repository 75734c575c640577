/*
 * Builds a menu row from an icon, a title and two thin lines, all placed once in createView. The
 * setters fill the icon and the title, and layoutSubviews turns isShowLine into the top line's
 * visibility, so a change of that flag shows only at the next layout pass.
 */
#include "app/left_menu_cell.h"

#include "app/menu_inset.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
const kit::Color kLineColor = kit::Color::rgb(216, 216, 216);
}  // namespace

LeftMenuCell::~LeftMenuCell() = default;

void LeftMenuCell::createView() {
    const auto content = contentView();
    iconImageV = kit::make<kit::ImageView>(kit::Rect(12, 6, 32, 32));
    content->addSubview(iconImageV);

    // 12 + 32 + 12 = 56: the title and both lines start there, clear of the icon.
    const double titleLeft = iconImageV->frame().maxX() + 12;
    titleL = UIInitLabel(
        kit::Rect(titleLeft, 12, 160, 20),
        LabelLook{.font = kit::Font::systemFont(16), .textColor = kTitleText, .background = std::nullopt},
        std::nullopt, content.get());

    const double lineWidth = mainScreenSize().width - kMenuInset;
    // One point high at 43, it fills the last point of the menu's 44-point rows.
    lineV = kit::make<kit::View>(kit::Rect(titleLeft, 43, lineWidth, 1));
    lineV->backgroundColor = kLineColor;
    content->addSubview(lineV);

    topLineV = kit::make<kit::View>(kit::Rect(titleLeft, 0, lineWidth, 1));
    topLineV->backgroundColor = kLineColor;
    content->addSubview(topLineV);
}

void LeftMenuCell::setCellImage(const std::string& imageName) {
    iconImageV->image = kit::Image::named(imageName);
}

void LeftMenuCell::setCellTitle(const std::string& title) {
    titleL->setText(title);
}

void LeftMenuCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (topLineV) topLineV->hidden = !isShowLine;
}

void LeftMenuCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    out["isShowLine"] = isShowLine;
}

}  // namespace mw

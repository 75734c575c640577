/*
 * Builds the icon and title of a security row inside the cell's content view. createView fills
 * iconImageV and titleL, so it must have run before a table's data source sets either.
 */
#include "security/account_secure_cell.h"

#include "kit/ui/font.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kIconLeft = 15;
constexpr double kRowIconSide = 44;
constexpr double kTitleGap = 20;
constexpr double kRowTitleWidth = 120;
}  // namespace

AccountSecureCell::~AccountSecureCell() = default;

void AccountSecureCell::createView() {
    const auto content = contentView();
    iconImageV = kit::make<kit::ImageView>(kit::Rect(kIconLeft, 0, kRowIconSide, kRowIconSide));
    content->addSubview(iconImageV);

    // Placed from the icon's right edge: 15 + 44 + 20 starts the title at x 79, and its 120 pt end
    // at 199.
    titleL = UIInitLabel(kit::Rect(iconImageV->frame().maxX() + kTitleGap, 0, kRowTitleWidth, kRowIconSide),
                         LabelLook{.font = kit::Font::systemFont(14), .textColor = kBodyText}, std::nullopt,
                         content.get());
}

}  // namespace mw

/*
 * Builds the views of one picture row, sized to the main screen's width. init() adds the picture
 * first and the two labels after it, so the labels lie over the picture.
 */
#include "info/about_us_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

AboutUsCell::~AboutUsCell() = default;

void AboutUsCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    bgImageV = kit::make<kit::ImageView>(kit::Rect(0, 0, width, kHeight));
    contentView()->addSubview(bgImageV);

    titleL = UIInitLabel(kit::Rect(0, 60, width, 22),
                         LabelLook{.font = kit::Font::systemFont(20),
                                   .textColor = kMenuBackground,
                                   .alignment = kit::TextAlignment::Center,
                                   .background = std::nullopt},
                         std::nullopt, contentView().get());

    // Placed from titleL's frame, so titleL has to be made first: 60 + 22 + 5 puts this label at y
    // = 87, and it ends at 105 of the row's 170.
    enTitleL = UIInitLabel(kit::Rect(0, titleL->frame().maxY() + 5, width, 18),
                           LabelLook{.font = kit::Font::systemFont(15),
                                     .textColor = kit::Color::whiteColor().withAlpha(0.5),
                                     .alignment = kit::TextAlignment::Center,
                                     .background = std::nullopt},
                           std::nullopt, contentView().get());
}

}  // namespace mw

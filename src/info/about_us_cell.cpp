#include "info/about_us_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

AboutUsCell::~AboutUsCell() = default;

void AboutUsCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    bgImageV = kit::make<kit::ImageView>(kit::Rect(0, 0, width, kHeight));
    contentView()->addSubview(bgImageV);

    titleL = kit::make<kit::Label>(kit::Rect(0, 60, width, 22));
    titleL->textAlignment = kit::TextAlignment::Center;
    titleL->setFont(kit::Font::systemFont(20));
    titleL->textColor = kMenuBackground;
    contentView()->addSubview(titleL);

    enTitleL = kit::make<kit::Label>(kit::Rect(0, titleL->frame().maxY() + 5, width, 18));
    enTitleL->textAlignment = kit::TextAlignment::Center;
    enTitleL->setFont(kit::Font::systemFont(15));
    enTitleL->textColor = kit::Color::whiteColor().withAlpha(0.5);
    contentView()->addSubview(enTitleL);
}

}  // namespace mw

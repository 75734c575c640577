/*
 * Lays out a timeline row whose text varies in height. init() builds the views with the text at
 * its least height, setContentStr() stores the text and asks for a layout, and layoutSubviews()
 * then measures it and moves the picture below.
 */
#include "info/company_news_cell.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

CompanyNewsCell::~CompanyNewsCell() = default;

void CompanyNewsCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    timeL = UIInitLabel(kit::Rect(0, 0, width, 20),
                        LabelLook{.font = kit::Font::systemFont(14),
                                  .textColor = kAmountOrange,
                                  .alignment = kit::TextAlignment::Center,
                                  .background = std::nullopt},
                        std::nullopt, contentView().get());

    // Centred by halving the spare width: on a 375 pt screen x is (375 - 200) / 2 = 87.5. Zero
    // lines means no limit, so the text can wrap.
    newsL = UIInitLabel(kit::Rect((width - kTextWidth) / 2, 20, kTextWidth, 20),
                        LabelLook{.font = kit::Font::systemFont(14),
                                  .textColor = kCaptionGrey,
                                  .alignment = kit::TextAlignment::Center,
                                  .numberOfLines = 0,
                                  .background = std::nullopt},
                        std::nullopt, contentView().get());

    newsImageV =
        kit::make<kit::ImageView>(kit::Rect((width - 140) / 2, newsL->frame().maxY() + 10, 140, 108));
    contentView()->addSubview(newsImageV);
}

// Font and width must stay the same as newsL's in init(), or the measured height no longer fits
// the wrapped text.
double CompanyNewsCell::cellHeight(const std::string& text) {
    return DataHelper::heightWithString(text, kit::Font::systemFont(14), kTextWidth);
}

void CompanyNewsCell::setContentStr(const std::string& text) {
    // Kept because the measuring happens later, in layoutSubviews().
    contentStr = text;
    newsL->setText(text);
    setNeedsLayout();
}

void CompanyNewsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The cell lays out while it is still building its views.
    if (!newsImageV) return;
    const kit::Rect text = newsL->frame();
    // A text of 17 pt is raised to 20 and puts the picture at 20 + 20 + 10 = 50; one of 51 pt puts
    // it at 81.
    newsL->setFrame(kit::Rect(text.x(), text.y(), text.width(), std::max(20.0, cellHeight(contentStr))));
    const kit::Rect picture = newsImageV->frame();
    newsImageV->setFrame(
        kit::Rect(picture.x(), newsL->frame().maxY() + 10, picture.width(), picture.height()));
}

}  // namespace mw

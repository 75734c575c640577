#include "info/more_about_us_table_view_cell.h"

#include "kit/ui/font.h"
#include "screen/theme.h"

namespace mw {

MoreAboutUsTableViewCell::~MoreAboutUsTableViewCell() = default;

void MoreAboutUsTableViewCell::init() {
    imgView = kit::make<kit::ImageView>(kit::Rect(18, 18, 70, 105));
    imgView->layer.borderWidth = 1.5;
    imgView->layer.borderColor = kBorrowGreen;
    contentView()->addSubview(imgView);

    titleLabel = kit::make<kit::Label>(kit::Rect(0, 75, 70, 30));
    titleLabel->setFont(kit::Font::systemFont(16));
    titleLabel->textColor = kit::Color::whiteColor();
    titleLabel->backgroundColor = kBorrowGreen;
    titleLabel->textAlignment = kit::TextAlignment::Center;
    imgView->addSubview(titleLabel);

    desLabel = kit::make<kit::Label>(kit::Rect(100, 13, 200, 180));
    desLabel->backgroundColor = kit::Color::clear();
    desLabel->setNumberOfLines(0);
    desLabel->setLineBreakMode(kit::LineBreak::WordWrapping);
    desLabel->setFont(kit::Font::systemFont(14));
    contentView()->addSubview(desLabel);
}

}  // namespace mw

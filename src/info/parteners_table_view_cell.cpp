#include "info/parteners_table_view_cell.h"

#include "kit/ui/font.h"

namespace mw {

PartenersTableViewCell::~PartenersTableViewCell() = default;

void PartenersTableViewCell::init() {
    const auto content = contentView();
    imgView = kit::make<kit::ImageView>(kit::Rect(18, 18, 152, 62));
    content->addSubview(imgView);

    titleLabel = kit::make<kit::Label>(kit::Rect(18, 84, 280, 30));
    titleLabel->setFont(kit::Font::systemFont(16));
    titleLabel->textColor = kit::Color::blackColor();
    titleLabel->backgroundColor = kit::Color::clear();
    content->addSubview(titleLabel);

    desLabel = kit::make<kit::Label>(kit::Rect(18, 116, 280, 120));
    desLabel->setFont(kit::Font::systemFont(12));
    desLabel->backgroundColor = kit::Color::clear();
    desLabel->setNumberOfLines(0);
    desLabel->setLineBreakMode(kit::LineBreak::WordWrapping);
    content->addSubview(desLabel);
}

}  // namespace mw

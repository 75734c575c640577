#include "invest/project_detail_cell.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

namespace {

double contentTextWidth() {
    return mainScreenSize().width - 2 * ProjectDetailCell::kSideMargin;
}

}  // namespace

ProjectDetailCell::~ProjectDetailCell() = default;

void ProjectDetailCell::init() {
    contentL = kit::make<kit::Label>(kit::Rect(kSideMargin, 0, contentTextWidth(), kMinimumHeight));
    contentL->textColor = kCaptionGrey;
    contentL->textAlignment = kit::TextAlignment::Left;
    contentL->setFont(kit::Font::systemFont(14));
    contentL->setLineBreakMode(kit::LineBreak::WordWrapping);
    contentL->setNumberOfLines(0);
    contentView()->addSubview(contentL);
}

void ProjectDetailCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    contentL->setFrame(kit::Rect(kSideMargin, 0, contentTextWidth(), getCellHeight(contentStr)));
}

double ProjectDetailCell::getCellHeight(std::string_view text) {
    return std::max(kMinimumHeight,
                    DataHelper::heightWithString(text, kit::Font::systemFont(14), contentTextWidth()));
}

}  // namespace mw

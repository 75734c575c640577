/*
 * Shows the project description as one wrapped label and works out the row height it needs. The
 * label's layout and the static height function share the same width and font, so the height a
 * table asks for agrees with the frame the label gets.
 */
#include "invest/project_detail_cell.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

double contentTextWidth() {
    return mainScreenSize().width - 2 * ProjectDetailCell::kSideMargin;
}

}  // namespace

ProjectDetailCell::~ProjectDetailCell() = default;

void ProjectDetailCell::init() {
    contentL = UIInitLabel(kit::Rect(kSideMargin, 0, contentTextWidth(), kMinimumHeight),
                           LabelLook{.font = kit::Font::systemFont(14),
                                     .textColor = kCaptionGrey,
                                     .numberOfLines = 0,
                                     .lineBreak = kit::LineBreak::WordWrapping,
                                     .background = std::nullopt});
    // Added once held: the content view's first use lays the cell out, which sizes the label.
    contentView()->addSubview(contentL);
}

// The height comes from contentStr, not from the label's own text: whoever fills the cell sets
// both and then asks for a layout.
void ProjectDetailCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    contentL->setFrame(kit::Rect(kSideMargin, 0, contentTextWidth(), getCellHeight(contentStr)));
}

// A 320 pt screen wraps the text at 284; a measured 30 becomes 44, a measured 90 stays 90.
double ProjectDetailCell::getCellHeight(std::string_view text) {
    return std::max(kMinimumHeight,
                    DataHelper::heightWithString(text, kit::Font::systemFont(14), contentTextWidth()));
}

}  // namespace mw

#include "info/introduce_text_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
double introduceTextWidth() {
    return mainScreenSize().width - 36;
}
}  // namespace

IntroduceTextCell::~IntroduceTextCell() = default;

void IntroduceTextCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    introduceL = UIInitLabel(kit::Rect(18, 0, introduceTextWidth(), 0),
                             LabelLook{.font = kit::Font::systemFont(14),
                                       .textColor = kCaptionGrey,
                                       .numberOfLines = 0,
                                       .lineBreak = kit::LineBreak::WordWrapping,
                                       .background = std::nullopt});
    // Added once held: the content view's first use lays the cell out, which sizes the label.
    contentView()->addSubview(introduceL);
}

double IntroduceTextCell::cellHeight(const std::string& text) {
    return DataHelper::heightWithString(text, kit::Font::systemFont(14), introduceTextWidth());
}

void IntroduceTextCell::setContentStr(const std::string& text) {
    contentStr = text;
    introduceL->setText(text);
    setNeedsLayout();
}

void IntroduceTextCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The cell lays out while it is still building its views.
    if (!introduceL) return;
    kit::Rect frame = introduceL->frame();
    introduceL->setFrame(kit::Rect(frame.x(), frame.y(), frame.width(), cellHeight(contentStr)));
}

}  // namespace mw

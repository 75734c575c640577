/*
 * Builds a link row from a centred label and a thin rule, and passes taps on the label to a weakly
 * held delegate. init creates the views and is to run once per cell, since a second run would add
 * another label and rule.
 */
#include "info/tap_label_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

namespace {
// The short rule under the text.
const kit::Color kTapLineGrey = kit::Color::rgb(198, 197, 207);
}  // namespace

TapLabelCell::~TapLabelCell() = default;

void TapLabelCell::init() {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    // Centring uses the screen's width, not the cell's: on a width of 320 the label starts at x
    // 100 and the rule at 142.5.
    const double width = mainScreenSize().width;
    const kit::Size labelSize{120, 20};
    textL = kit::make<kit::Label>(
        kit::Rect((width - labelSize.width) / 2, 66, labelSize.width, labelSize.height));
    textL->textAlignment = kit::TextAlignment::Center;
    textL->setFont(kit::Font::systemFont(14));
    textL->textColor = kBodyText;
    textL->backgroundColor = kit::Color::clear();
    textL->setNumberOfLines(0);
    textL->userInteractionEnabled = true;
    tapGesture = kit::make<kit::TapGestureRecognizer>(sharedAs<TapLabelCell>(), &TapLabelCell::tapLabel);
    textL->addGestureRecognizer(tapGesture);
    contentView()->addSubview(textL);

    const kit::Size lineSize{35, 1};
    // The label ends at 66 + 20 = 86, so the rule lies at y 96, inside the row height of 110.
    lineView = kit::make<kit::View>(
        kit::Rect((width - lineSize.width) / 2, textL->frame().maxY() + 10, lineSize.width, lineSize.height));
    lineView->backgroundColor = kTapLineGrey;
    contentView()->addSubview(lineView);
}

void TapLabelCell::tapLabel() {
    // If the delegate is gone, the tap does nothing.
    if (auto listener = delegate.lock()) listener->tapCell(*this);
}

void TapLabelCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    // Before init there is no label, and the link is reported as empty.
    out["link"] = textL ? textL->text() : std::string();
}

}  // namespace mw

/*
 * Shows a section title in one 14-point label, made on first request and placed again at each new
 * frame.
 */
#include "kit/ui/table_view_header_footer_view.h"

#include <algorithm>

#include "kit/ui/table_cell_margin.h"

namespace kit {

TableViewHeaderFooterView::~TableViewHeaderFooterView() = default;

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        textLabel_->setFont(Font::systemFont(14));
        addSubview(textLabel_);
        layoutSubviews();
    }
    return textLabel_;
}

void TableViewHeaderFooterView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    layoutSubviews();
}

void TableViewHeaderFooterView::layoutSubviews() {
    const Rect box = bounds();
    // A view 320 wide gives the label 320 minus two margins; one narrower than two margins gives
    // it width 0, not a negative one.
    if (textLabel_)
        textLabel_->setFrame(
            Rect(kTableCellMargin, 0, std::max(0.0, box.width() - 2 * kTableCellMargin), box.height()));
}

}  // namespace kit

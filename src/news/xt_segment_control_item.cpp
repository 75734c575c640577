#include "news/xt_segment_control_item.h"

namespace mw {

XTSegmentControlItem::~XTSegmentControlItem() = default;

void XTSegmentControlItem::init() {
    backgroundColor = kit::Color::clear();
    const kit::Rect area = bounds();
    titleLabel = kit::make<kit::Label>(kit::Rect(kPadding, 0, area.width() - 2 * kPadding, area.height()));
    titleLabel->setFont(kit::Font::systemFont(14));
    titleLabel->backgroundColor = kit::Color::clear();
    titleLabel->setText(title_);
    addSubview(titleLabel);
}

}  // namespace mw

/*
 * Builds the item's title label between its paddings; the 14-pt font must match the one
 * XTSegmentControl measures with, or texts stop fitting their items.
 */
#include "news/xt_segment_control_item.h"

#include "screen/ui_init_method.h"

namespace mw {

XTSegmentControlItem::~XTSegmentControlItem() = default;

void XTSegmentControlItem::init() {
    backgroundColor = kit::Color::clear();
    const kit::Rect area = bounds();
    titleLabel = UIInitLabel(kit::Rect(kPadding, 0, area.width() - 2 * kPadding, area.height()),
                             LabelLook{.font = kit::Font::systemFont(14)}, title_, this);
}

}  // namespace mw

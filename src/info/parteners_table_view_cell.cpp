/*
 * Builds the subviews of a partner row at fixed frames; the lowest ends at 116 + 120 = 236 points,
 * so the table's rows must be at least that high.
 */
#include "info/parteners_table_view_cell.h"

#include "kit/ui/font.h"
#include "screen/ui_init_method.h"

namespace mw {

PartenersTableViewCell::~PartenersTableViewCell() = default;

void PartenersTableViewCell::init() {
    const auto content = contentView();
    imgView = kit::make<kit::ImageView>(kit::Rect(18, 18, 152, 62));
    content->addSubview(imgView);

    titleLabel = UIInitLabel(kit::Rect(18, 84, 280, 30), LabelLook{.font = kit::Font::systemFont(16)},
                             std::nullopt, content.get());

    // Zero lines means no limit: the text wraps by words within the 120 points.
    desLabel = UIInitLabel(
        kit::Rect(18, 116, 280, 120),
        LabelLook{
            .font = kit::Font::systemFont(12), .numberOfLines = 0, .lineBreak = kit::LineBreak::WordWrapping},
        std::nullopt, content.get());
}

}  // namespace mw

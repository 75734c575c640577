/*
 * Builds the row's three views in init(), which the constructor does not call, so the view
 * pointers are null until whoever makes the cell runs it.
 */
#include "info/more_about_us_table_view_cell.h"

#include "kit/ui/font.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

MoreAboutUsTableViewCell::~MoreAboutUsTableViewCell() = default;

void MoreAboutUsTableViewCell::init() {
    imgView = kit::make<kit::ImageView>(kit::Rect(18, 18, 70, 105));
    imgView->layer.borderWidth = 1.5;
    imgView->layer.borderColor = kBorrowGreen;
    contentView()->addSubview(imgView);

    // The frame is in the portrait's own coordinates: 75 + 30 = 105, the portrait's full height,
    // so the band ends exactly at its foot.
    titleLabel = UIInitLabel(kit::Rect(0, 75, 70, 30),
                             LabelLook{.font = kit::Font::systemFont(16),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center,
                                       .background = kBorrowGreen},
                             std::nullopt, imgView.get());

    // The portrait ends at x = 18 + 70 = 88, which leaves a gap of 12 before this text.
    desLabel = UIInitLabel(
        kit::Rect(100, 13, 200, 180),
        LabelLook{
            .font = kit::Font::systemFont(14), .numberOfLines = 0, .lineBreak = kit::LineBreak::WordWrapping},
        std::nullopt, contentView().get());
}

}  // namespace mw

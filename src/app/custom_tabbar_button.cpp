/*
 * Builds the button's picture and title from its frame. Both pointers are null until init() runs,
 * and a second call would add another picture.
 */
#include "app/custom_tabbar_button.h"

#include "screen/ui_init_method.h"

namespace mw {

CustomTabbarButton::~CustomTabbarButton() = default;

void CustomTabbarButton::init() {
    const double width = frame().width();
    // The picture ends at 35, so the title runs from 30 to 43, whatever the frame's height.
    cusImageView = kit::make<kit::ImageView>(kit::Rect(0, 0, width, 35));
    cusImageView->contentMode = kit::ContentMode::Center;
    addSubview(cusImageView);

    // The title overlaps the picture's bottom edge by 5 points.
    cusTitleLabel = UIInitLabel(
        kit::Rect(0, cusImageView->frame().maxY() - 5, width, 13),
        LabelLook{.alignment = kit::TextAlignment::Center, .background = std::nullopt}, std::nullopt, this);
}

}  // namespace mw

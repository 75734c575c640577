#include "app/custom_tabbar_button.h"

namespace mw {

CustomTabbarButton::~CustomTabbarButton() = default;

void CustomTabbarButton::init() {
    const double width = frame().width();
    cusImageView = kit::make<kit::ImageView>(kit::Rect(0, 0, width, 35));
    cusImageView->contentMode = kit::ContentMode::Center;
    addSubview(cusImageView);

    // The title overlaps the picture's bottom edge by 5 points.
    cusTitleLabel = kit::make<kit::Label>(kit::Rect(0, cusImageView->frame().maxY() - 5, width, 13));
    cusTitleLabel->textAlignment = kit::TextAlignment::Center;
    addSubview(cusTitleLabel);
}

}  // namespace mw

/*
 * Builds a notice row's title label and fills it from a model. init must run before setCellModel,
 * which uses titleLabel unchecked.
 */
#include "info/latest_notice_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

LatestNoticeCell::~LatestNoticeCell() = default;

void LatestNoticeCell::init() {
    const double width = mainScreenSize().width;
    // Leaves 15 pt on the left and 20 on the right.
    titleLabel = UIInitLabel(
        kit::Rect(15, 12, width - 35, 20),
        LabelLook{.font = kit::Font::systemFont(14), .textColor = kFormText, .background = std::nullopt},
        std::nullopt, contentView().get());
}

void LatestNoticeCell::setCellModel(const LatestNoticeModel& model) {
    titleLabel->setText(model.title);
}

}  // namespace mw

#include "info/latest_notice_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"

namespace mw {

LatestNoticeCell::~LatestNoticeCell() = default;

void LatestNoticeCell::init() {
    const double width = mainScreenSize().width;
    titleLabel = kit::make<kit::Label>(kit::Rect(15, 12, width - 35, 20));
    titleLabel->textAlignment = kit::TextAlignment::Left;
    titleLabel->setFont(kit::Font::systemFont(14));
    titleLabel->textColor = kFormText;
    contentView()->addSubview(titleLabel);
}

void LatestNoticeCell::setCellModel(const LatestNoticeModel& model) {
    titleLabel->setText(model.title);
}

}  // namespace mw

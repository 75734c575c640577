/*
 * Lays out one record row and fills it from either kind of record. The constructor builds the
 * labels and the arrow once; after that the two show methods only replace texts, so the same cell
 * can serve a recharge and later a withdrawal. The arrow gets its images here but no action.
 */
#include "funds/withdraw_records_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

WithdrawRecordsCell::WithdrawRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = mainScreenSize().width;
    const kit::Font font = kit::Font::systemFont(14);
    auto content = contentView();
    moneyLabel =
        UIInitLabel(kit::Rect(10, 8, bounds().width(), 20),
                    LabelLook{.font = font, .textColor = kAmountOrange}, std::nullopt, content.get());
    // This caption is the same for both kinds of record, so no member keeps it. It ends at x 50
    // (10 + 40), where the status text begins.
    UIInitLabel(kit::Rect(10, 32, 40, 20), LabelLook{.font = font}, std::string("状态:"), content.get());
    stateLabel = UIInitLabel(kit::Rect(50, 32, 200, 20), LabelLook{.font = font, .textColor = kBodyText},
                             std::nullopt, content.get());
    timeLabel = UIInitLabel(kit::Rect(width - 40, 8, 80, 15), LabelLook{.font = font, .textColor = kHintGrey},
                            std::nullopt, content.get());
    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    moreBtn->setFrame(kit::Rect(width - 35, 25, 30, 30));
    moreBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named(kCollapseImage), kit::ControlState::Highlighted);
    content->addSubview(moreBtn);
}

WithdrawRecordsCell::~WithdrawRecordsCell() = default;

std::string WithdrawRecordsCell::withdrawStatusText(std::int32_t status) {
    switch (status) {
        case -2:
            return "取消提现";
        case -1:
            return "未通过";
        case 0:
            return "待审核";
        case 1:
            return "待付款";
        case 2:
            return "已付款";
        default:
            return {};
    }
}

void WithdrawRecordsCell::showRechargeModel(const RechargeModel& model) {
    moneyLabel->setText("￥ " + model.amount);
    stateLabel->setText(model.isCompleted ? "成功" : "失败");
    timeLabel->setText(model.time);
}

void WithdrawRecordsCell::showWithdrawModel(const WithdrawRecords& model) {
    moneyLabel->setText("￥ " + model.withdrawMoney);
    // The code goes through withdrawStatusText: 1 shows as 待付款, and a code such as 7 leaves the
    // status blank. A record without a status reads as 0 and so shows as 待审核.
    stateLabel->setText(withdrawStatusText(model.withdrawStatus));
    timeLabel->setText(model.withdrawTime);
}

}  // namespace mw

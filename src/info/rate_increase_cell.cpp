/*
 * Builds a coupon row once in init and repaints it for the coupon it is handed. setCellModel keeps
 * the coupon, fills in the end time and the state, and ends in showButtonState, which
 * layoutSubviews runs again from the kept coupon. init has to come before setCellModel, which uses
 * the labels unchecked.
 */
#include "info/rate_increase_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kRateRowHeight = 44;
}  // namespace

RateIncreaseCell::~RateIncreaseCell() = default;

void RateIncreaseCell::init() {
    const auto self = sharedAs<kit::View>();
    // The columns are cut from quarter widths and meet without gaps. At a width of 320, q is 80:
    // rate 0 to 50, end time 50 to 200, state 200 to 260, button 260 to 310.
    const double q = mainScreenSize().width / 4;
    const kit::Font font = kit::Font::systemFont(14);
    rateLabel = UIInitLabel(
        kit::Rect(0, 0, q - 30, kRateRowHeight),
        LabelLook{.font = font, .textColor = kAmountOrange, .alignment = kit::TextAlignment::Center},
        std::string(kRate), self.get());
    endTimeLabel = UIInitLabel(
        kit::Rect(q - 30, 0, q + 70, kRateRowHeight),
        LabelLook{.font = font, .textColor = kCaptionGrey, .alignment = kit::TextAlignment::Center},
        std::nullopt, self.get());
    stateLabel = UIInitLabel(
        kit::Rect(2 * q + 40, 0, q - 20, kRateRowHeight),
        LabelLook{.font = font, .textColor = kCaptionGrey, .alignment = kit::TextAlignment::Center},
        std::nullopt, self.get());
    optBtn = kit::Button::withType(kit::ButtonType::Custom);
    optBtn->setFrame(kit::Rect(3 * q + 20, 7, q - 30, 30));
    optBtn->titleLabel()->setFont(font);
    optBtn->setTitle("赠送", kit::ControlState::Normal);
    optBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    optBtn->layer.cornerRadius = 6;
    optBtn->backgroundColor = kBrandRed;
    addSubview(optBtn);
}

std::string RateIncreaseCell::stateText(int status) {
    switch (status) {
        case 1:
            return "未使用";
        case 2:
            return "已使用";
        case 3:
            return "已赠送";
        default:
            return "";
    }
}

void RateIncreaseCell::setCellModel(const std::shared_ptr<RaiseInterestModel>& coupon) {
    model = coupon;
    endTimeLabel->setText(coupon ? coupon->endTime : std::string());
    stateLabel->setText(coupon ? stateText(coupon->status) : std::string());
    showButtonState();
}

void RateIncreaseCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    showButtonState();
}

void RateIncreaseCell::showButtonState() {
    // A layout pass may come before init has made the button.
    if (!optBtn) return;
    // Without a coupon the button stays enabled; state 1 enables it, 2 and 3 fade and disable it.
    const bool enabled = !model || canGive(model->status);
    optBtn->setEnabled(enabled);
    optBtn->backgroundColor = enabled ? kBrandRed : kBrandRed.withAlpha(0.4);
}

}  // namespace mw

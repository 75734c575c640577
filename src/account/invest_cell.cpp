/*
 * Lays out an investment row in a short or a tall form and fills it from an InvestModel. The
 * constructor chooses the form once, and the tall form is the short one with two more figures and
 * their captions beneath. The figures come from the model, but most captions depend on the record
 * type. The setInvestModel that takes a type therefore fills the figures through the other
 * overload and then sets the captions; the overload without a type leaves the captions alone.
 */
#include "account/invest_cell.h"

#include "kit/ui/application.h"
#include "net/reply.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {
namespace {

// The members point at string literals, which live as long as the program, so the struct can be
// returned and copied freely.
struct Captions {
    const char* amount;
    const char* money;
    const char* investTime;
};

// Among the known types only the middle caption differs. An unknown type gets empty texts, not
// null pointers, so a reused row loses its old captions.
Captions captionsFor(std::int64_t type) {
    switch (type) {
        case InvestModel::kTenderRecords:
            return {"投资金额", "应收利息", "投标时间"};
        case InvestModel::kBeingRepaid:
            return {"投资金额", "待收本息", "投标时间"};
        case InvestModel::kRepaid:
            return {"投资金额", "实收本息", "投标时间"};
        default:
            return {"", "", ""};
    }
}

std::string amountText(const kit::Json& value) {
    return displayText(kit::Value(value));
}

// A figure of the row and the caption under it.
const LabelLook kInvestFigureLook{
    .font = kit::Font::systemFont(14), .textColor = kCaptionGrey, .alignment = kit::TextAlignment::Center};
const LabelLook kInvestCaptionLook{
    .font = kit::Font::systemFont(12), .textColor = kHintGrey, .alignment = kit::TextAlignment::Center};

}  // namespace

InvestCell::InvestCell(kit::TableViewCellStyle style, std::string reuseIdentifier, bool isShowReceiveTime)
    : kit::TableViewCell(style, std::move(reuseIdentifier)), isShowReceiveTime_(isShowReceiveTime) {
    // The form is fixed for the life of the cell, so a reused cell keeps the labels it was built
    // with.
    if (isShowReceiveTime_) {
        createReceiveTimeUI();
    } else {
        createUI();
    }
}

InvestCell::~InvestCell() = default;

void InvestCell::createUI() {
    const double width = mainScreenSize().width;
    auto content = contentView();
    const kit::Font valueFont = kit::Font::systemFont(14);
    investNameL = UIInitLabel(kit::Rect(15, 5, width - 30, 20),
                              LabelLook{.font = kit::Font::systemFont(15), .textColor = kBodyText},
                              std::nullopt, content.get());
    investAmountL = UIInitLabel(
        kit::Rect(30, 25, 80, 20),
        LabelLook{.font = valueFont, .textColor = kAmountOrange, .alignment = kit::TextAlignment::Center},
        std::nullopt, content.get());
    showAmountL = UIInitLabel(kit::Rect(30, 45, 80, 20), kInvestCaptionLook, std::nullopt, content.get());
    // Placed at the amount's width plus 20, so it overlaps the amount by 10.
    investMoneyL = UIInitLabel(kit::Rect(100, 25, 80, 20), kInvestFigureLook, std::nullopt, content.get());
    showMoneyL = UIInitLabel(kit::Rect(100, 45, 80, 20), kInvestCaptionLook, std::nullopt, content.get());
    // On a 320-point screen this column runs from 180 to 300, starting where the money column
    // ends.
    investTimeL = UIInitLabel(
        kit::Rect(width - 140, 25, 120, 20),
        LabelLook{.font = valueFont, .textColor = kCaptionGrey, .alignment = kit::TextAlignment::Right},
        std::nullopt, content.get());
    showInvestTimeL =
        UIInitLabel(kit::Rect(width - 140, 45, 120, 20), kInvestCaptionLook, std::nullopt, content.get());
}

void InvestCell::createReceiveTimeUI() {
    // The shared labels come first; the rows added at 65 and 85 continue their spacing of 20
    // points.
    createUI();
    const double width = mainScreenSize().width;
    auto content = contentView();
    periodL = UIInitLabel(kit::Rect(30, 65, 80, 20), kInvestFigureLook, std::nullopt, content.get());
    // This caption is the same for every type, so it is set once here and not in setInvestModel.
    showPeriodeL =
        UIInitLabel(kit::Rect(30, 85, 80, 20), kInvestCaptionLook, std::string("借款期限"), content.get());
    receiveTimeL =
        UIInitLabel(kit::Rect(width - 140, 65, 120, 20), kInvestFigureLook, std::nullopt, content.get());
    showReceiveTimeL = UIInitLabel(kit::Rect(width - 140, 85, 120, 20), kInvestCaptionLook,
                                   std::string("回款时间"), content.get());
}

// The unit follows the number and a space, so a period of 3 with unit 0 reads "3 月". An unknown
// unit leaves the number without one.
std::string InvestCell::periodUnitText(std::int64_t unit) {
    switch (unit) {
        case 0:
            return "月";
        case 1:
            return "日";
        case -1:
            return "年";
        default:
            return {};
    }
}

void InvestCell::setInvestModel(const InvestModel& model) {
    investNameL->setText(model.name);
    // The investment time is preferred, then the returned time; with neither, the label is
    // cleared.
    investTimeL->setText(model.investTime.value_or(model.returnedTime.value_or(std::string())));
    investAmountL->setText(amountText(model.investAmount));
    // Only a JSON null falls back to the received interest. A waiting interest of 0 is a value and
    // is shown.
    investMoneyL->setText(
        amountText(model.waitInterest.is_null() ? model.receiveInterest : model.waitInterest));
}

void InvestCell::setInvestModel(const InvestModel& model, std::int64_t type) {
    setInvestModel(model);
    const Captions captions = captionsFor(type);
    showAmountL->setText(captions.amount);
    showMoneyL->setText(captions.money);
    showInvestTimeL->setText(captions.investTime);
    // Tender records stop here: the period and the receive time are written for the other types
    // only.
    if (type == InvestModel::kTenderRecords) return;
    // A short cell has no period or receive time to fill.
    if (periodL) periodL->setText(std::to_string(model.period) + " " + periodUnitText(model.periodUnit));
    // A missing receive time is written as empty text, so a reused row does not keep the previous
    // one.
    if (receiveTimeL) receiveTimeL->setText(model.receiveTime.value_or(std::string()));
}

}  // namespace mw

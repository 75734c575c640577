#include "calculator/repaymentcalculator_cell.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> makeRepaymentLabel(const kit::Color& color) {
    auto label = kit::make<kit::Label>();
    label->textAlignment = kit::TextAlignment::Center;
    label->font = kit::Font::systemFont(14);
    label->textColor = color;
    return label;
}

}  // namespace

RepaymentcalculatorCell::RepaymentcalculatorCell(kit::TableViewCellStyle style,
                                                 const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    separatorInset = {0, 0, 0, 0};
    num = makeRepaymentLabel(kit::Color::blackColor());
    monPay = makeRepaymentLabel(kit::Color::redColor());
    stillPay = makeRepaymentLabel(kit::Color::redColor());
    for (const auto& label : {num, monPay, stillPay}) contentView()->addSubview(label);
}

RepaymentcalculatorCell::~RepaymentcalculatorCell() = default;

void RepaymentcalculatorCell::fillCellWithObject(std::shared_ptr<RepaymentcalculatorMode> record) {
    object = std::move(record);
    setNeedsLayout();
}

void RepaymentcalculatorCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    if (!object) return;
    num->setFrame(kit::Rect(10, 5, 60, 30));
    monPay->setFrame(kit::Rect(80, 5, 120, 30));
    stillPay->setFrame(kit::Rect(190, 5, 100, 30));
    num->setText(object->num);
    monPay->setText(object->monPay);
    stillPay->setText(object->stillPay);
}

}  // namespace mw

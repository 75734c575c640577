/*
 * Shows one schedule record as a table row of three labels. The constructor makes the labels once,
 * fillCellWithObject only stores the record and asks for a layout, and layoutSubviews then places
 * the labels and copies the record's texts into them.
 */
#include "calculator/repaymentcalculator_cell.h"

#include "screen/ui_init_method.h"

namespace mw {

RepaymentcalculatorCell::RepaymentcalculatorCell(kit::TableViewCellStyle style,
                                                 const std::string& reuseIdentifier)
    : kit::TableViewCell(style, reuseIdentifier) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    separatorInset = {0, 0, 0, 0};
    // Laid out once a record is filled in.
    const LabelLook numberLook{.font = kit::Font::systemFont(14),
                               .alignment = kit::TextAlignment::Center,
                               .background = std::nullopt};
    const LabelLook sumLook{.font = kit::Font::systemFont(14),
                            .textColor = kit::Color::redColor(),
                            .alignment = kit::TextAlignment::Center,
                            .background = std::nullopt};
    // The frames start empty because layoutSubviews sets the real ones.
    num = UIInitLabel(kit::Rect(), numberLook, std::nullopt, contentView().get());
    monPay = UIInitLabel(kit::Rect(), sumLook, std::nullopt, contentView().get());
    stillPay = UIInitLabel(kit::Rect(), sumLook, std::nullopt, contentView().get());
}

RepaymentcalculatorCell::~RepaymentcalculatorCell() = default;

void RepaymentcalculatorCell::fillCellWithObject(std::shared_ptr<RepaymentcalculatorMode> record) {
    object = std::move(record);
    // Without this request a cell that already shows one record could keep its texts after being
    // given another.
    setNeedsLayout();
}

void RepaymentcalculatorCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // A layout can come before the first record, while object is still null.
    if (!object) return;
    // Each label starts at 5 and is 30 high, which leaves 5 below it in a row of kRowHeight 40.
    num->setFrame(kit::Rect(10, 5, 60, 30));
    monPay->setFrame(kit::Rect(80, 5, 120, 30));
    stillPay->setFrame(kit::Rect(190, 5, 100, 30));
    num->setText(object->num);
    monPay->setText(object->monPay);
    stillPay->setText(object->stillPay);
}

}  // namespace mw

/*
 * Builds the labels of a table row and fills them from one record. init creates the labels, and
 * setRecord writes through them without a null test, so init has to run first.
 */
#include "account/fund_record_table_view_cell.h"

#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

FundRecordTableViewCell::~FundRecordTableViewCell() = default;

void FundRecordTableViewCell::init() {
    const auto self = sharedAs<FundRecordTableViewCell>();
    const double width = mainScreenSize().width;
    // The two top labels share the row without overlapping: on a 320-point screen the description
    // runs from 10 to 190 and the amount from 190 to 290.
    moneyLabel = UIInitLabel(kit::Rect(width - 130, 8, 100, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14),
                                       .textColor = kit::Color::grayColor(),
                                       .alignment = kit::TextAlignment::Right},
                             std::nullopt, self.get());
    moneyLabel->adjustsFontSizeToFitWidth = true;
    wayLabel = UIInitLabel(kit::Rect(10, 8, width - 140, 20),
                           LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, self.get());
    timeLabel =
        UIInitLabel(kit::Rect(10, 40, 120, 15),
                    LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()},
                    std::nullopt, self.get());
}

// The sign is text chosen by the type, while the amount is printed as it stands with two decimals.
// An unknown type yields empty text, which blanks the label.
std::string FundRecordTableViewCell::amountText(double amount, std::int64_t type) {
    switch (type) {
        case 1:
            return kit::format("+ %.2f元", amount);
        case 2:
            return kit::format("- %.2f元", amount);
        case 3:
        case 4:
            return kit::format("%.2f元", amount);
        default:
            return {};
    }
}

void FundRecordTableViewCell::setRecord(const FundRecord& record) {
    moneyLabel->setText(amountText(record.amount, record.type));
    wayLabel->setText(record.name);
    timeLabel->setText(record.time);
}

}  // namespace mw

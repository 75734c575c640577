#include "account/fund_record_table_view_cell.h"

#include "common/ui_init_method.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"

namespace mw {

FundRecordTableViewCell::~FundRecordTableViewCell() = default;

void FundRecordTableViewCell::init() {
    const double width = kit::Application::shared().mainScreenSize().width;
    auto content = contentView();
    wayLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(15),
                           kit::Color::rgb(51, 51, 51), false, kit::Rect(15, 12, width - 150, 20));
    timeLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(12),
                            kit::Color::rgb(161, 161, 161), false, kit::Rect(15, 36, width - 150, 16));
    moneyLabel = UIInitLabel(content, kit::TextAlignment::Right, std::nullopt, kit::Font::systemFont(16),
                             kit::Color::rgb(255, 142, 93), false, kit::Rect(width - 135, 22, 120, 20));
}

std::string FundRecordTableViewCell::amountText(double amount, std::int64_t type) {
    if (type == 1) return kit::format("+ %.2f元", amount);
    if (type == 2) return kit::format("- %.2f元", amount);
    return kit::format("%.2f元", amount);
}

void FundRecordTableViewCell::setRecord(const FundRecord& record) {
    moneyLabel->setText(amountText(record.amount, record.type));
    wayLabel->setText(record.name);
    timeLabel->setText(record.time);
}

}  // namespace mw

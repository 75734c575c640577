#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/fund_record.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A fund-record row: the description and the time on the left, the signed
// amount right-aligned, its font shrinking to fit 100 points. The labels lie
// on the cell itself. setRecord sets all three texts, so a reused row keeps
// nothing of the record it showed before.
class FundRecordTableViewCell : public kit::TableViewCell {
  public:
    FundRecordTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~FundRecordTableViewCell() override;

    void init();

    std::string className() const override { return "FundRecordTableViewCell"; }

    void setRecord(const FundRecord& record);
    // "+ 12.50元" for income (type 1), "- 12.50元" for an expense (2),
    // "12.50元" for the unsigned movements (3, 4) and nothing for another type.
    static std::string amountText(double amount, std::int64_t type);

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> wayLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw

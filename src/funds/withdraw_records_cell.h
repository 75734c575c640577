#pragma once

#include <memory>
#include <string>

#include "funds/recharge_model.h"
#include "funds/withdraw_records.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One row of the recharge or withdrawal records: the amount, the status and
// the day, and the arrow that opens the row's details (the host adds the
// arrow's action). Every show sets all three texts, so a reused row keeps
// nothing of the record it showed before.
class WithdrawRecordsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kExpandImage = "expan_down_btn";
    static constexpr const char* kCollapseImage = "expand_up_btn";

    WithdrawRecordsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~WithdrawRecordsCell() override;

    void showRechargeModel(const RechargeModel& model);
    void showWithdrawModel(const WithdrawRecords& model);

    // The status text of a withdrawal; empty for a code it does not know.
    static std::string withdrawStatusText(std::int32_t status);

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Button> moreBtn;
};

}  // namespace mw

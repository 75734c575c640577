#pragma once

#include <memory>
#include <string>

#include "borrow/bid_amount_cell.h"

namespace mw {

// A bid's repayment row with a small status icon. Nothing shows it yet.
class RepaymentLoanCell : public BidAmountCell {
  public:
    RepaymentLoanCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~RepaymentLoanCell() override;

    std::shared_ptr<kit::ImageView> LoanView;
    std::shared_ptr<kit::Label> termLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw

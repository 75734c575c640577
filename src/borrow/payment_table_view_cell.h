#pragma once

#include <memory>
#include <string>

#include "borrow/bid_amount_cell.h"

namespace mw {

// A row of the borrower's bids in repayment: the repayment time after the period.
class PaymentTableViewCell : public BidAmountCell {
  public:
    PaymentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~PaymentTableViewCell() override;

    std::shared_ptr<kit::ImageView> statusView;
    std::shared_ptr<kit::Label> periodLabel;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw

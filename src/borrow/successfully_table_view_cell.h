#pragma once

#include <memory>
#include <string>

#include "borrow/bid_amount_cell.h"

namespace mw {

// A row of the borrower's successful bids: the annual rate after the period.
class SuccessfullyTableViewCell : public BidAmountCell {
  public:
    SuccessfullyTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~SuccessfullyTableViewCell() override;

    std::shared_ptr<kit::ImageView> statusView;
    std::shared_ptr<kit::Label> periodLabel;
    std::shared_ptr<kit::Label> aprLabel;
};

}  // namespace mw

#pragma once

#include <string>

#include "screen/bid_materials_cell.h"

namespace mw {

// A row of the bids the lender has invested in that wait to be fully subscribed.
class AuditingLoanCell : public BidMaterialsCell {
  public:
    AuditingLoanCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditingLoanCell() override;
};

}  // namespace mw

#pragma once

#include <string>

#include "screen/bid_materials_cell.h"

namespace mw {

// A row of the borrower's bids waiting for full funding.
class TenderTableViewCell : public BidMaterialsCell {
  public:
    TenderTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~TenderTableViewCell() override;
};

}  // namespace mw

#pragma once

#include <string>

#include "screen/bid_materials_cell.h"

namespace mw {

// A row of the borrower's bids under audit.
class AuditingTableViewCell : public BidMaterialsCell {
  public:
    AuditingTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditingTableViewCell() override;
};

}  // namespace mw

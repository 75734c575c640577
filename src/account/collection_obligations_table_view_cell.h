#pragma once

#include <any>
#include <string>

#include "kit/ui/table_view_cell.h"

namespace mw {

// A favourite-transfer row kind that draws nothing of its record; no list
// uses it.
class CollectionObligationsTableViewCell : public kit::TableViewCell {
  public:
    using kit::TableViewCell::TableViewCell;
    ~CollectionObligationsTableViewCell() override;

    std::string className() const override { return "CollectionObligationsTableViewCell"; }

    // Takes the record and shows nothing of it.
    void fillCellWithObject(const std::any& record);
};

}  // namespace mw

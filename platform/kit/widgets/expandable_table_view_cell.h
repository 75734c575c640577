#pragma once

#include <string>

#include "kit/ui/table_view_cell.h"

namespace kit {

// The row kind of an expandable table that can open into sub-rows. Only a
// cell marked expandable opens on a tap; one that is not acts as a plain row.
class ExpandableTableViewCell : public TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    ~ExpandableTableViewCell() override;

    std::string className() const override { return "ExpandableTableViewCell"; }

    bool expandable = false;
    // Whether the row's sub-rows show; the table sets it each time it hands
    // the cell out.
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }

    void describeExtra(Json& out) const override;

  private:
    bool expanded_ = false;
};

}  // namespace kit

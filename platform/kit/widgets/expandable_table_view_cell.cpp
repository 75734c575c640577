/*
 * Adds the cell's two opening flags to the base description, each written only while it is true.
 */
#include "kit/widgets/expandable_table_view_cell.h"

namespace kit {

ExpandableTableViewCell::~ExpandableTableViewCell() = default;

void ExpandableTableViewCell::describeExtra(Json& out) const {
    TableViewCell::describeExtra(out);
    if (expandable) out["expandable"] = true;
    if (expanded_) out["expanded"] = true;
}

}  // namespace kit

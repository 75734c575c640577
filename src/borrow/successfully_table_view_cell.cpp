/*
 * Gives BidAmountCell this row's texts and positions, then exposes three of its views under names
 * of its own. The base is constructed before the members, so those views can be taken here.
 */
#include "borrow/successfully_table_view_cell.h"

#include <utility>

namespace mw {

SuccessfullyTableViewCell::SuccessfullyTableViewCell(kit::TableViewCellStyle style,
                                                     std::string reuseIdentifier)
    : BidAmountCell(style, std::move(reuseIdentifier), {180.0, {37, 18}, 50, "年利率：", 170, 215}),
      statusView(statusImage_),
      periodLabel(periodText_),
      aprLabel(valueText_) {}

SuccessfullyTableViewCell::~SuccessfullyTableViewCell() = default;

}  // namespace mw

/*
 * Sets up the payment row through BidAmountCell, then shares three views the base has already
 * built under the names this list uses.
 */
#include "borrow/payment_table_view_cell.h"

#include <utility>

namespace mw {

PaymentTableViewCell::PaymentTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : BidAmountCell(style, std::move(reuseIdentifier), {std::nullopt, {37, 18}, 50, "还款时间：", 170, 230}),
      statusView(statusImage_),
      periodLabel(periodText_),
      timeLabel(valueText_) {}

PaymentTableViewCell::~PaymentTableViewCell() = default;

}  // namespace mw

/*
 * Configures the inherited bid row with its own measures and caption, and exposes three of its
 * views under further names.
 */
#include "borrow/repayment_loan_cell.h"

#include <utility>

namespace mw {

RepaymentLoanCell::RepaymentLoanCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : BidAmountCell(style, std::move(reuseIdentifier), {std::nullopt, {18, 18}, 30, "还款时间:", 175, 235}),
      LoanView(statusImage_),
      termLabel(periodText_),
      timeLabel(valueText_) {}

RepaymentLoanCell::~RepaymentLoanCell() = default;

}  // namespace mw

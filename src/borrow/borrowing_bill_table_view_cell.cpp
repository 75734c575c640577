/*
 * Holds the destructor's definition; the row's layout is inherited from FinancialBillsCell.
 */
#include "borrow/borrowing_bill_table_view_cell.h"

namespace mw {

BorrowingBillTableViewCell::~BorrowingBillTableViewCell() = default;

}  // namespace mw

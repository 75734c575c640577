#pragma once

#include <string>

#include "account/financial_bills_cell.h"

namespace mw {

// A row of the borrower's bill list: the loan's title, the amount, the due
// day and the bill's state icons. It lays out as the lender's bill row does.
class BorrowingBillTableViewCell : public FinancialBillsCell {
  public:
    using FinancialBillsCell::FinancialBillsCell;
    ~BorrowingBillTableViewCell() override;

    std::string className() const override { return "BorrowingBillTableViewCell"; }
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's bills as the bill list (operation 87) sends it.
class BorrowingBill {
  public:
    // A row of the list; a member missing or of the wrong type reads as
    // empty or 0, and a row without a due date has no day and no month.
    static BorrowingBill fromRow(const kit::Value& row);

    // Whether the bill detail opens without its repay button: an unpaid
    // bill with no period still to check (checkPeriod 0 or less) shows it.
    bool isPay() const;

    std::string title;
    // The bill's id, handed to the bill detail.
    std::string sign;
    double repaymentAmount = 0;
    // Non-zero for an overdue bill.
    std::int64_t isOverdue = 0;
    // -1 and -2: not yet repaid.
    std::int64_t status = 0;
    std::int64_t checkPeriod = 0;
    // The due day, "MM-dd".
    std::string time;
    // The due month, "yyyy年MM月": the bill's section.
    std::string time1;
};

}  // namespace mw

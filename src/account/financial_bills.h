#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One scheduled repayment a lender receives from a bid, as the bill lists
// show it. Each screen fills the members its own reply carries.
struct FinancialBills {
    std::string title;
    // The repayment state code; each list maps it to a badge.
    std::int32_t status = 0;
    // The bill's identifier, handed by the bill list to the bill detail.
    std::string sign;
    std::string userId;
    // The amount received or receivable.
    double incomeAmounts = 0;
    std::string kId;
    // The overdue code of a received payment.
    std::int32_t isOverdue = 0;
    // Nothing fills or reads it.
    std::int32_t isRepay = 0;
    // "MM-dd" of the repayment, as the bill list shows it.
    std::string time;
    // "yyyy年MM月", the month the bill list groups by.
    std::string time1;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// One period of the loan behind a bill.
class HistoryRepayment {
  public:
    // The rows in order; a row equal to an earlier one carries the earlier
    // row's period number. Anything but an array gives no periods.
    static std::vector<HistoryRepayment> fromRows(const kit::Value& rows);

    std::string title;
    // Counted from 1.
    std::int64_t period = 0;
    // Non-zero for an overdue period.
    std::int64_t overdueMark = 0;
    // -1 and -2: not yet repaid.
    std::int64_t status = 0;
    std::string currentPayAmount;
    // "yyyy-MM-dd"; empty when the server sent no date.
    std::string repaymentTime;
};

}  // namespace mw

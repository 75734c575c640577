#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One month's investment statistics. A month without figures shows these
// load values.
struct FinancialStatistics {
    // Not filled: the entry's "month" chooses the page instead.
    std::int64_t month = 0;
    std::int64_t bidNum = 0;
    std::string avgBorrowAmount = "0";
    std::string avgDeadline = "0";
    std::string avgbidAmount = "0";
    std::string bidAmountSum = "0";
    std::string avgReturnRate = "0";

    // An entry of operation 61's "list". Figures sent as numbers read in
    // their "%@" form; missing, null or other kinds read as the load values.
    static FinancialStatistics fromEntry(const kit::Value& entry);
};

}  // namespace mw

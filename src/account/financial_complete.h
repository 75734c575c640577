#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One investment whose bid has been repaid in full, as operation 44 lists it.
// Amounts are doubles: the panel prints them to the fen.
struct FinancialComplete {
    std::string title;
    std::int64_t bidId = 0;
    // Not in the completed list's rows.
    std::int64_t totalNum = 0;
    // What the lender invested.
    double investAmount = 0;
    // The loan amount.
    double bidAmount = 0;
    double hasReceivedAmount = 0;
    // receivingAmount less hasReceivedAmount.
    double remainingAmount = 0;
    // Whole percent.
    std::int32_t apr = 0;
    // Principal and interest receivable in all.
    double receivingAmount = 0;
    // Overdue bills.
    std::int32_t overduePaybackPeriod = 0;
    // "MM/dd" of the last repayment in the device's zone; nothing when the
    // row has no "last_repay_time" (the panel then shows no day).
    std::optional<std::string> repaymentTime;

    // A row of "list". Members missing, null or of the wrong kind read as 0
    // or the empty text.
    static FinancialComplete fromRow(const kit::Value& row);
};

}  // namespace mw

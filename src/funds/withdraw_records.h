#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One withdrawal of the user, as the withdrawal records list it.
class WithdrawRecords {
  public:
    // From one element of the records reply's page; what is missing reads as
    // empty text (and status 0).
    static WithdrawRecords fromRecord(const kit::Value& record);

    std::string withdrawMoney;
    // -2 cancelled, -1 refused, 0 awaiting review, 1 awaiting payment, 2 paid.
    std::int32_t withdrawStatus = 0;
    // "MM-dd" of the application.
    std::string withdrawTime;
    // "yyyy-MM-dd" of the payment.
    std::string payTime;
    // "yyyy-MM-dd" of the application.
    std::string auditTime;
    std::string bankName;
    std::string cardNum;
};

}  // namespace mw

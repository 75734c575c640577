#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the lender's investments still being repaid, as the collection list
// shows it. Amounts are read and subtracted in double precision, so 1000 less
// 250.5 is exactly 749.50 to the cent.
class Collection {
  public:
    // The transfer states the list knows.
    static constexpr std::int32_t kNormal = 0;
    static constexpr std::int32_t kBeingTransferred = 1;
    static constexpr std::int32_t kTransferredOut = -1;
    // A term counted in days has one bill.
    static constexpr std::int32_t kDays = 1;

    // A row of the reply's "list"; a missing, null or mistyped key reads as
    // empty text, 0 or NO.
    static Collection fromRecord(const kit::Value& record);

    // Not filled from a row.
    std::string totalNum;
    std::string title;
    std::int32_t transferStatus = 0;
    // Still to be received: receivingAmount less hasReceivedAmount.
    double bidAmount = 0;
    // Principal and interest receivable in all.
    double receivingAmount = 0;
    double hasReceivedAmount = 0;
    // Bills already paid, and overdue bills not paid.
    std::string hasPaybackPeriod;
    std::string overduePaybackPeriod;
    std::int32_t periodUnit = 0;
    std::int32_t bidId = 0;
    // The investment.
    std::int32_t investId = 0;
    // The name the black-list form shows.
    std::string name;
    bool isSecBid = false;
    // The number of bills.
    std::int32_t period = 0;
};

}  // namespace mw

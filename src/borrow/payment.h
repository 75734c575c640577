#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's bids in repayment.
class Payment {
  public:
    // A row of the reply's "page"; a missing, null or mistyped key reads as
    // empty text or 0, a "repayment_time" that is not a server time as no date.
    static Payment fromBidListRow(const kit::Value& row);

    std::string title;
    std::int64_t paymentId = 0;
    // The bid's type picture, a full address.
    std::string smallImageFilename;
    double amount = 0;
    // In months when the bid runs in years (periodUnit -1).
    std::int64_t period = 0;
    // -1 years, 0 months, 1 days.
    std::int64_t periodUnit = 0;
    // "yyyy-MM-dd" in the device's zone; empty when not sent.
    std::string repaymentTime;
    std::int64_t status = 0;
};

}  // namespace mw

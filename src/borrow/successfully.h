#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's bids that has been funded successfully.
class Successfully {
  public:
    // A row of the reply's "page"; a missing, null or mistyped key reads as
    // empty text or 0, a "last_repay_time" that is not a server time as no date.
    static Successfully fromBidListRow(const kit::Value& row);

    std::string title;
    std::int64_t successfullyId = 0;
    // The bid's type picture, a full address.
    std::string smallImageFilename;
    double amount = 0;
    // In months when the bid runs in years (periodUnit -1).
    std::int64_t period = 0;
    // -1 years, 0 months, 1 days.
    std::int64_t periodUnit = 0;
    // "yyyy-MM-dd" in the device's zone; empty when not sent. Kept, not shown.
    std::string lastRepayTime;
    // Percent a year.
    double apr = 0;
    std::int64_t status = 0;
};

}  // namespace mw

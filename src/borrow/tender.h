#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// A bid the lender has invested in that still waits to be fully subscribed.
class Tender {
  public:
    // A row of the waiting bids' "list"; a missing, null or mistyped key
    // reads as empty text or 0.
    static Tender fromRecord(const kit::Value& record);

    std::string title;
    std::int64_t tenderId = 0;
    // Subscription progress in percent.
    double loanSchedule = 0;
    // Audit materials not yet handed in, and not passed.
    std::int64_t productItemCount = 0;
    std::int64_t userItemCountTrue = 0;
    // The bid's type picture, a full address.
    std::string smallImageFilename;
};

}  // namespace mw

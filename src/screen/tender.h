#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// A bid waiting to be fully funded. Two lists fill it, each from its own
// reply: the borrower's own bids waiting for full funding, and the bids the
// lender has invested in that wait to be fully subscribed. The fields mean
// the same in both.
class Tender {
  public:
    // A row of the borrower's waiting bids' "page". A missing, null or
    // mistyped key reads as empty text or 0.
    static Tender fromBidListRow(const kit::Value& row);
    // A row of the lender's waiting bids' "list", read the same way.
    static Tender fromFullScaleRow(const kit::Value& row);

    std::string title;
    std::int64_t tenderId = 0;
    // Funding progress in percent.
    double loanSchedule = 0;
    // Audit materials still to hand in, and not passed.
    std::int64_t productItemCount = 0;
    std::int64_t userItemCountTrue = 0;
    // The bid's type picture, a full address.
    std::string smallImageFilename;
};

}  // namespace mw

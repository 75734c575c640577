#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's bids still under audit.
class Auditing {
  public:
    // A row of the reply's "page"; a missing, null or mistyped key reads as
    // empty text or 0.
    static Auditing fromBidListRow(const kit::Value& row);

    std::string title;
    std::int64_t auditingId = 0;
    // Audit materials still to hand in, and not passed.
    std::int64_t productItemCount = 0;
    std::int64_t userItemCountTrue = 0;
    // The bid's type picture, a full address.
    std::string smallImageFilename;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the lender's tenders, as the tender records list it.
class BidRecords {
  public:
    // A row of the reply's "list"; a missing, null or mistyped key reads as
    // empty text or 0.
    static BidRecords fromRecord(const kit::Value& record);

    // The amount as the server writes it; shown, never computed with.
    std::string investAmount;
    // "MM-dd" of the tender, in the device's zone.
    std::string time;
    // The state of the creditor right the tender created (see transferStateText).
    std::int32_t status = 0;
    std::string bidId;
    std::string titleName;
};

}  // namespace mw

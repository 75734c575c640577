#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One borrower on the lender's black list, as operation 68 lists it.
struct BlackList {
    // The entry's id, sent back to remove it.
    std::int64_t rowId = 0;
    std::string blacklistName;
    // "yyyy-MM-dd" in the device's zone; empty when the row's time object
    // has no readable "time".
    std::string time;
    std::string reason;
    // The bid the entry is tied to.
    std::int64_t bidId = 0;

    // A row of "list". Members missing, null or of the wrong kind read as 0
    // or the empty text.
    static BlackList fromRow(const kit::Value& row);
};

}  // namespace mw

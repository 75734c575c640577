#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One bid on the user's own transfer, as its bid records show it.
struct AuctionRecordTwo {
    std::string name;
    // As the server sends it, unformatted.
    std::string offerPrice;
    // The bid's day, "yyyy-MM-dd" in the device's zone; empty without a
    // usable time.
    std::string time;

    // A bid of the reply's "list" ("name", "offer_price", "time" as a server
    // time object). A member missing, null or not what it is sent as reads as
    // the empty text.
    static AuctionRecordTwo fromRecord(const kit::Value& bid);
};

}  // namespace mw

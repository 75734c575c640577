#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One investment in a bid, as the records lists show it: who, how much, which
// day. The creditor-right transfer screens fill the same record.
struct TenderRecords {
    std::string userName;
    std::string tendAmount;
    // "yyyy-MM-dd" in the device's zone.
    std::string time;

    // A row of the tender records reply ("name", "invest_amount", "time" as a
    // server time object). A member that is missing, null or not what it is
    // sent as reads as the empty text.
    static TenderRecords fromRecord(const kit::Value& record);
};

}  // namespace mw

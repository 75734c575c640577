#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One movement of the user's money on the fund-flow screen, as operation 97
// lists it. The numbers are kept as the reply sent them (text or number), so
// the row shows them as the server wrote them.
struct CapitalModel {
    kit::Json amount;
    // Nothing fills it.
    kit::Json capitalId;
    // The movement's description.
    std::string name;
    kit::Json operation;
    // Already display text.
    std::string time;
    std::string summary;

    // A row of "userAccountList". A text member that is missing, null or not
    // text or a number reads as the empty text; a missing number as null.
    static CapitalModel fromRecord(const kit::Value& record);
};

}  // namespace mw

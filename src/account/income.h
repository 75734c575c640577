#pragma once

#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One month of referral income. A month without a row shows "0" throughout.
struct Income {
    // The row's year; not shown.
    std::optional<std::string> dateTime;
    // Members promoted.
    std::string incomeMember = "0";
    // Valid members.
    std::string yseMember = "0";
    // Invalid members.
    std::string noMember = "0";
    // CPS reward in yuan.
    std::string cpsBonus = "0";

    // A row of operation 96's "page" → "page". Figures sent as numbers read
    // in their "%@" form; missing, null or other kinds read as "0".
    static Income fromRow(const kit::Value& row);
};

}  // namespace mw

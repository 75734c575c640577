#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One movement of the user's money on the fund-record screen, as a row of
// operation 97's "page" lists it.
struct FundRecord {
    double amount = 0;
    // "MM-dd HH:mm:ss" in the device's zone; empty without a time.
    std::string time;
    // The month title "yyyy年MM月" in the device's zone; empty without a time.
    std::string time1;
    // The movement's description.
    std::string name;
    // 1 income, 2 expense, 3 and 4 shown without a sign.
    std::int64_t type = 0;
    double balance = 0;
    double userBalance = 0;
    double freeze = 0;
    double recieveAmount = 0;

    // A reply row. Numbers may come as numbers or their text; anything else
    // reads as 0, and a "time" that is not a server time object as no time.
    static FundRecord fromRecord(const kit::Value& record);
};

}  // namespace mw

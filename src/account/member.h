#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One member the signed-in user referred, as the referred-members list fills
// it from its reply: the join day twice ("MM-dd" for the row, "yyyy-MM-dd" for
// the detail) and the three volumes in yuan, all as text.
class Member {
  public:
    std::string name;
    std::string dateTime;
    std::string registrationDate;
    std::string loan;
    std::string manage;
    std::string bonus;
    bool isActive = false;

    // A row of operation 163's "page" → "page". The days are the device's;
    // a member without a readable time has both days empty. Volumes sent as
    // numbers read in their "%@" form; anything else reads as empty.
    static Member fromRow(const kit::Value& row);
};

}  // namespace mw

#pragma once

#include <string>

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
};

}  // namespace mw

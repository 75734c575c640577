#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One row of the referral statistics: the caption row holds the column titles,
// the value rows the reply's values as text. The first section uses the first
// five fields, the adviser section the last four.
class ExtendModel {
  public:
    std::string level;
    std::string peopleNum;
    std::string monthMoney;
    std::string allMoney;
    // Kept for every first-section row, though the row has no column for it.
    std::string commission;

    std::string lastMonthMoney;
    std::string addMemberTotal;
    std::string totalMoney;
    std::string totalUser;

    std::int64_t financialPlanner = 0;
};

}  // namespace mw

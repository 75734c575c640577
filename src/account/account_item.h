#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One entry of the profile's pick lists (sex, education, province, city,
// marriage, house, car).
class AccountItem {
  public:
    // The id as the server numbers it (sex: 1 and 2).
    std::int64_t rowId = 0;
    // For a city, its province's id; 0 otherwise.
    std::int64_t provinceId = 0;
    std::string name;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One account-centre shortcut: a row of the shortcut table (its owner key
// read as a number, the shortcut's tag, whether it is chosen) and the name
// shown for it.
class AccountCenterOrder {
  public:
    std::int64_t Id = 0;
    std::int64_t Tag = 0;
    std::int64_t Checked = 0;
    std::string name;
};

}  // namespace mw

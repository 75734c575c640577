#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One tile of the account-centre shortcut grid: its picture and name from the
// shortcut list, a count, and the tag that ties it to its table row.
class MenuToolItem {
  public:
    std::string icon;
    std::string name;
    std::int32_t count = 0;
    std::int32_t Tag = 0;
};

}  // namespace mw

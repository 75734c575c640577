#pragma once

#include <string>

namespace mw {

// A bound card as the older card screens knew it: its id, its bank and its
// holder. Nothing fills it yet.
class BankCardInfo {
  public:
    std::string Id;
    std::string bankname;
    std::string name;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <string>

namespace mw {

// One account-centre shortcut as a row of the shortcut table holds it. Rows
// carry no title: the shortcut editor names each after the function of its
// `Tag` when it reads them.
class AccountCenterOrder {
  public:
    // The owner key, stored as text and read back as a number (0 when the text
    // is not one).
    std::int64_t Id = 0;
    // The shortcut's code: the digits of its section, row and sub-row in the
    // editor written one after another (1, 101...104, 201...205).
    std::int64_t Tag = 0;
    // 1 for a chosen shortcut; every stored row carries 1.
    std::int64_t Checked = 0;
    std::string name;
};

}  // namespace mw

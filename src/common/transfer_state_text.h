#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mw {

// The text of the state a tender's creditor right is in, as the server sends
// it in "transfer_status": 0 "正常", 1 "转让中", -1 "已转让出"; nothing for any
// other value.
std::optional<std::string> transferStateText(std::int32_t transferStatus);

}  // namespace mw

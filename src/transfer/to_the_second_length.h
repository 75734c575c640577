#pragma once

#include <cstddef>

namespace mw {

// A server time cut to the second: "yyyy-MM-dd HH:mm:ss".
inline constexpr std::size_t kToTheSecondLength = 19;

}  // namespace mw

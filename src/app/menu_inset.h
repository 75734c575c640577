#pragma once

namespace mw {

// The left menu leaves this much of the screen's width to the content beside it.
inline constexpr double kMenuInset = 100;

}  // namespace mw

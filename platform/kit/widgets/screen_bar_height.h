#pragma once

namespace kit {

// The top bar of a widget shown full screen, status bar included.
inline constexpr double kScreenBarHeight = 64;

}  // namespace kit

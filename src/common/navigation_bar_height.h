#pragma once

namespace mw {

// The navigation bar's height, which a page's scrolling body leaves out.
inline constexpr double kNavigationBarHeight = 44;

}  // namespace mw

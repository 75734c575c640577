#pragma once

namespace mw {

// The width of the box a one-line text is measured in: wide enough that the
// text never wraps, so the measure is as wide as the text needs.
inline constexpr double kOneLineMeasureWidth = 999;

}  // namespace mw

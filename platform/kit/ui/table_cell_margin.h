#pragma once

namespace kit {

// Side margin of a cell's standard layout; section headers and footers use it
// too, so that their text lines up with the cells'.
inline constexpr double kTableCellMargin = 15;

}  // namespace kit

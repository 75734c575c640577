#pragma once

namespace mw {

// The borrowing screens' green (action buttons, section bars) and red (sums
// and prompts that need attention), kept as hex text because the screens turn
// them into colours through ColorTools::colorWithHexString.
inline constexpr const char* kBorrowGreenHex = "#18b15f";
inline constexpr const char* kBorrowRedHex = "#e34f4f";

}  // namespace mw

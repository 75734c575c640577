#pragma once

namespace mw {

// The reuse identifier of the info lists' settings-style rows.
inline constexpr const char* kSettingCellIdentifier = "settingCell";

}  // namespace mw

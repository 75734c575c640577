#pragma once

#include <string>
#include <string_view>

namespace kit {

// The word the phone's system writes on the button a swipe uncovers on a row,
// in the language of a localization ("zh_CN", "zh-Hans", "zh_TW", "en"):
// Simplified and Traditional Chinese have their own; any other language
// reads English.
std::string systemDeleteTitle(std::string_view localization);

}  // namespace kit

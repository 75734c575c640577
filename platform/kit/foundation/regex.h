#pragma once

#include <string_view>

namespace kit {

// True when the whole text matches the ICU regular expression, as the phone
// platform's "SELF MATCHES %@" predicate tests it. A pattern ICU cannot
// compile matches nothing.
bool matches(std::string_view text, std::string_view icuPattern);

}  // namespace kit

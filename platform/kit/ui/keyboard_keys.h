#pragma once

#include <string>
#include <string_view>

#include "kit/ui/text_field.h"

namespace kit {

// Whether the phone's keyboard of `kind` has a key for `character`: a number
// pad has digits only, a decimal pad digits and the point, a phone pad digits
// and + * #; the other keyboards type anything. A desktop keyboard standing in
// for the phone's passes only these, and a test typing other characters is
// typing what no user could.
bool keyboardHasKey(KeyboardType kind, char32_t character);

// The characters of `typed` that the keyboard of `kind` has keys for, in order.
std::string keyboardKeysOf(KeyboardType kind, std::string_view typed);

}  // namespace kit

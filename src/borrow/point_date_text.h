#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The date of a credit-point entry, "yyyy-MM-dd" in the device's zone. The
// member is an object whose "time" counts milliseconds since 1970; JSON null
// (or anything that is not an object, such as a text) shows no date, while a
// missing member or one without a readable "time" counts as time 0, as the
// server's older entries have always shown.
std::string pointDateText(const kit::Value& member);

}  // namespace mw

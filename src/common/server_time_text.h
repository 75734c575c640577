#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/json.h"

namespace mw {

// A server time sent as an object whose "time" member counts milliseconds
// since 1970 ({"time": 1719878400000}), formatted with the pattern in the
// device's zone. Empty when the object or its member is missing or null, or
// is not what a time is sent as (the member may be a number or the text of one).
std::string serverTimeText(const kit::Value& timeObject, std::string_view format);
// For a record whose date may not have been sent: nothing when the member is
// missing or null or not a time at all, otherwise serverTimeText's text.
std::optional<std::string> sentServerTimeText(const kit::Value& timeObject, std::string_view format);

}  // namespace mw

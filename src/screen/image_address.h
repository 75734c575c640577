#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The address of a picture a reply names: used as it is when it begins with
// "http", otherwise a path on the server, joined to the server base address
// with exactly one "/" between them (replies mostly give paths that start
// with "/", but not all of them do). A value that is missing, null or not
// text gives the empty text, so the caller shows its placeholder.
std::string imageAddress(const kit::Value& path);
std::string imageAddress(const std::string& path);

}  // namespace mw

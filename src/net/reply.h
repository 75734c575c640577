#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The envelope every reply shares: "error" is "-1" (as a number or as text)
// for success, anything else (or nothing) is a failure whose "msg" the screen
// shows.
bool isSuccess(const kit::Value& reply);
// The reply's "msg" as text; empty when it is missing or null.
std::string replyMessage(const kit::Value& reply);

}  // namespace mw

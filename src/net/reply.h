#pragma once

#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The envelope every reply shares: "error" is "-1" (as a number or as text)
// for success, anything else (or nothing) is a failure whose "msg" the screen
// shows.
bool isSuccess(const kit::Value& reply);
// The reply's "msg" as text; empty when it is missing or null.
std::string replyMessage(const kit::Value& reply);

// A reply member as text: text as itself, a number in its "%@" form (a server
// may send an id or a phone number as either); nothing for anything else
// (missing, null, true/false, arrays, objects).
std::optional<std::string> replyText(const kit::Value& value);
// The same, with nothing read as the empty text.
std::string displayText(const kit::Value& value);

}  // namespace mw

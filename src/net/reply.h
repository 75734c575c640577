#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// The envelope every reply shares: "error" is "-1" (as a number or as text)
// for success, anything else (or nothing) is a failure whose "msg" the screen
// shows.
bool isSuccess(const kit::Value& reply);
// The reply's "msg" as text; empty when it is missing, null or anything but a
// text or a number, so a screen never shows a structure as its message.
std::string replyMessage(const kit::Value& reply);

// A reply member as text: text as itself, a number in its "%@" form (a server
// may send an id or a phone number as either); nothing for anything else
// (missing, null, true/false, arrays, objects).
std::optional<std::string> replyText(const kit::Value& value);
// The same, with nothing read as the empty text.
std::string displayText(const kit::Value& value);
// A reply member as "%@" renders a single value: text as itself, a number,
// true/false as 1/0, null as "<null>" and missing as "(null)". An array or an
// object renders as missing: where one value is wanted a structure is none,
// and its rendering grows with the square of its depth.
std::string replyDescription(const kit::Value& value);

// The largest magnitude a reply number may have: 2^53, the whole numbers a
// JSON number holds exactly. A screen may add, subtract or multiply two such
// values by the small factors it uses (12 months, 100 cents, 1000
// milliseconds) without leaving 64 bits.
inline constexpr std::int64_t kReplyNumberLimit = std::int64_t{1} << 53;

// A reply member as a number, by the platform's rules (kit::integerValue and
// its kin: text or number alike, a floating number truncated), and only
// within the range a screen computes with: a whole number within
// ±kReplyNumberLimit, a 32-bit one within its type, a floating one finite
// and within ±kReplyNumberLimit. What lies beyond reads as 0, as a missing
// member does.
std::int64_t replyInteger(const kit::Value& value);
int replyInt(const kit::Value& value);
double replyDouble(const kit::Value& value);

}  // namespace mw

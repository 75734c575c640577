/*
 * Turns members of a parsed reply into plain C++ values, giving a fallback instead of an error
 * when a member has the wrong type or range. The text readers and the success test all rest on
 * replyText(), while whole numbers narrow in two steps, replyInteger() and then replyInt().
 */
#include "net/reply.h"

#include <cmath>
#include <limits>

namespace mw {

// A missing or structured "error" gives an empty optional, which never equals "-1", so it counts
// as failure.
bool isSuccess(const kit::Value& reply) {
    // A number prints in its shortest form, so -1.0 reads as "-1" too.
    return replyText(reply["error"]) == "-1";
}

std::string replyMessage(const kit::Value& reply) {
    return displayText(reply["msg"]);
}

std::optional<std::string> replyText(const kit::Value& value) {
    if (value.isString() || value.isNumber()) return kit::describe(value);
    return std::nullopt;
}

std::string displayText(const kit::Value& value) {
    return replyText(value).value_or(std::string());
}

std::string replyDescription(const kit::Value& value) {
    return value.isArray() || value.isObject() ? kit::describe(kit::Value()) : kit::describe(value);
}

std::int64_t replyInteger(const kit::Value& value) {
    // The platform's reading saturates at 64 bits, well past the limit.
    const std::int64_t number = kit::integerValue(value);
    // Out of range becomes 0, not the nearest limit: 2^53 passes, 2^53 + 1 reads as 0.
    return number < -kReplyNumberLimit || number > kReplyNumberLimit ? 0 : number;
}

int replyInt(const kit::Value& value) {
    const std::int64_t number = replyInteger(value);
    // 3000000000 passes replyInteger() but exceeds a 32-bit int, so it reads as 0 instead of
    // wrapping in the cast.
    return number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
               ? 0
               : static_cast<int>(number);
}

double replyDouble(const kit::Value& value) {
    const double number = kit::doubleValue(value);
    constexpr auto limit = static_cast<double>(kReplyNumberLimit);
    return std::isfinite(number) && number >= -limit && number <= limit ? number : 0;
}

}  // namespace mw

#include "net/reply.h"

namespace mw {

bool isSuccess(const kit::Value& reply) {
    return kit::describe(reply["error"]) == "-1";
}

std::string replyMessage(const kit::Value& reply) {
    const kit::Value message = reply["msg"];
    return message.exists() ? kit::describe(message) : std::string();
}

std::optional<std::string> replyText(const kit::Value& value) {
    if (value.isString() || value.isNumber()) return kit::describe(value);
    return std::nullopt;
}

std::string displayText(const kit::Value& value) { return replyText(value).value_or(std::string()); }

}  // namespace mw

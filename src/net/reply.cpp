#include "net/reply.h"

namespace mw {

bool isSuccess(const kit::Value& reply) {
    return kit::describe(reply["error"]) == "-1";
}

std::string replyMessage(const kit::Value& reply) {
    const kit::Value message = reply["msg"];
    return message.exists() ? kit::describe(message) : std::string();
}

}  // namespace mw

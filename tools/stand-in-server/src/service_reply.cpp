/*
 * Builds the reply envelope and turns it into text.
 */
#include "service_reply.h"

namespace standin {

nlohmann::json ServiceReply::failure(const std::string& code, const std::string& message) {
    return {{"error", code}, {"msg", message}};
}

nlohmann::json ServiceReply::success(nlohmann::json members) {
    members["error"] = kSuccess;
    if (!members.contains("msg")) members["msg"] = "";
    return members;
}

std::string ServiceReply::body(const nlohmann::json& reply) {
    // Bytes that aren't UTF-8 become the replacement character; dump's strict default would throw
    // on them.
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace standin

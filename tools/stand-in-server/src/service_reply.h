#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace standin {

// The reply envelope: "error" "-1" for success, any other code for a failure
// whose "msg" the client shows. The codes below are this server's own; the
// client gives none of them a meaning (only "-2" means something, to the home
// page, so it is never used here).
class ServiceReply {
  public:
    static constexpr const char* kSuccess = "-1";
    static constexpr const char* kMalformedQuery = "-3";
    static constexpr const char* kBadSignature = "-4";
    static constexpr const char* kUnknownOperation = "-5";
    static constexpr const char* kNoDemoData = "-6";
    static constexpr const char* kWrongLogin = "-7";
    // Understood and refused: a wrong code, a phone taken or unknown, a
    // password that breaks the rules.
    static constexpr const char* kRefused = "-8";
    static constexpr const char* kServerFault = "-9";

    static nlohmann::json failure(const std::string& code, const std::string& message);
    // `members` (an object) with "error" "-1" and, unless it has one, an empty "msg".
    static nlohmann::json success(nlohmann::json members = nlohmann::json::object());
    // The body as sent: UTF-8, never throwing on text that is not.
    static std::string body(const nlohmann::json& reply);
    // The client accepts nothing but "text/plain".
    static constexpr const char* kContentType = "text/plain; charset=utf-8";
};

inline nlohmann::json refused(const std::string& message) {
    return ServiceReply::failure(ServiceReply::kRefused, message);
}

// Asked for the demo user's own things by someone else: the client shows it
// as a call to sign in.
inline nlohmann::json notTheUser() {
    return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
}

inline nlohmann::json notTheLender() {
    return notTheUser();
}

}  // namespace standin

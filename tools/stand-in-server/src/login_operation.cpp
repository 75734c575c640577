/*
 * Passes the name and the password's cipher text to the account and turns an empty answer into one
 * refusal that doesn't tell which was wrong.
 */
#include "login_operation.h"

#include "service_reply.h"

namespace standin {

nlohmann::json LoginOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    std::optional<nlohmann::json> members = account.loginMembers(query.value("name"), query.value("pwd"));
    if (!members) return ServiceReply::failure(ServiceReply::kWrongLogin, "用户名或密码错误");
    return ServiceReply::success(std::move(*members));
}

}  // namespace standin

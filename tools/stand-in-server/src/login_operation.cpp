#include "login_operation.h"

#include "service_reply.h"

namespace standin {

nlohmann::json LoginOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    if (!account.acceptsLogin(query.value("name"), query.value("pwd"))) {
        return ServiceReply::failure(ServiceReply::kWrongLogin, "用户名或密码错误");
    }
    return ServiceReply::success(account.loginMembers());
}

}  // namespace standin

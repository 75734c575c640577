/*
 * Runs a chain of checks in which the first failure answers, and reaches setPassword only after
 * all of them have passed.
 */
#include "login_password_change_operation.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

nlohmann::json LoginPasswordChangeOperation::operator()(const ServiceQuery& query,
                                                        DemoAccount& account) const {
    // An empty demoUserId_ has to refuse by itself, because an empty "id" would otherwise compare
    // equal to it.
    if (demoUserId_.empty() || query.value("id") != demoUserId_)
        return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    // The old password is checked as a login under the account's own name, and the members it
    // returns also supply the phone compared below.
    const auto members = account.loginMembers(account.loginName(), query.value("oldloginpwd"));
    if (!members) return ServiceReply::failure(ServiceReply::kRefused, "原密码错误");
    // The code goes to the account's safe phone only.
    const std::string mobile = members->value("mobile", std::string());
    if (query.value("cellPhone") != mobile || query.value("randomCode") != account.demoSmsCode())
        return ServiceReply::failure(ServiceReply::kRefused, "验证码错误");
    if (!acceptablePassword(cipher_, query.value("newloginpwd")))
        return ServiceReply::failure(ServiceReply::kRefused, kPasswordRule);
    if (!account.setPassword(mobile, query.value("newloginpwd")))
        return ServiceReply::failure(ServiceReply::kRefused, "该手机号未注册");
    return ServiceReply::success({{"msg", "修改成功"}});
}

}  // namespace standin

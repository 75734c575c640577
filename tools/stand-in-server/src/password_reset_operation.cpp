/*
 * Sets a new password after three checks in order: the phone is registered, it holds a
 * verification, and the password meets the rules.
 */
#include "password_reset_operation.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

nlohmann::json PasswordResetOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string mobile = query.value("cellPhone");
    if (!account.hasMobile(mobile)) return ServiceReply::failure(ServiceReply::kRefused, "该手机号未注册");
    if (!account.mayResetPassword(mobile)) {
        return ServiceReply::failure(ServiceReply::kRefused, "请先完成手机验证");
    }
    // A refused password keeps the verification, so the user can try another.
    if (!acceptablePassword(cipher_, query.value("newpwd"))) {
        return ServiceReply::failure(ServiceReply::kRefused, kPasswordRule);
    }
    // The password is passed on in the form it arrived in. The verification is spent last, once
    // the new password is set, so another reset needs a new one.
    account.setPassword(mobile, query.value("newpwd"));
    account.takePasswordReset(mobile);
    return ServiceReply::success({{"msg", "密码重置成功"}});
}

}  // namespace standin

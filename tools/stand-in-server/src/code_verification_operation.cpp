/*
 * Checks a phone and its SMS code against the account, refusing at the first test that fails, and
 * changes the account only once all have passed.
 */
#include "code_verification_operation.h"

#include "service_reply.h"

namespace standin {

nlohmann::json CodeVerificationOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string mobile = query.value("cellPhone");
    if (!account.hasMobile(mobile)) return ServiceReply::failure(ServiceReply::kRefused, "该手机号未注册");
    const std::optional<std::string> sent = account.smsCode(mobile);
    if (!sent) return ServiceReply::failure(ServiceReply::kRefused, "请先获取短信验证码");
    // Returns before the code is forgotten, so a mistyped code can be tried again.
    if (query.value("randomCode") != *sent)
        return ServiceReply::failure(ServiceReply::kRefused, "短信验证码错误");
    account.forgetSmsCode(mobile);
    account.allowPasswordReset(mobile);
    // Other phones get the password reset alone, without the security step.
    if (mobile == account.safePhone())
        account.securityChecks().passed(SecurityChecks::Step::SmsCode, clock_());
    return ServiceReply::success();
}

}  // namespace standin

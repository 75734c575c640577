/*
 * Binds a safe phone to the demo lender's account after checking the user, the recent safety
 * answers, the number and its SMS code, in that order. Each refusal returns before the account is
 * changed, so a failed request costs neither the code nor the pass.
 */
#include "safe_phone_binding_operation.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

void SafePhoneBindingOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    operations.add(kCode, SafePhoneBindingOperation(profile.value("id", std::string())));
}

nlohmann::json SafePhoneBindingOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");
    SecurityChecks& checks = account.securityChecks();
    if (!checks.passedLately(SecurityChecks::Step::SafeQuestions, clock_()))
        return refused("请先回答安全问题");
    const std::string mobile = query.value("cellPhone");
    if (!isMainlandMobile(mobile)) return refused("请输入有效的手机号码");
    // The current safe phone is exempt from the test for numbers in use, so binding it again is
    // allowed.
    if (mobile != account.safePhone() && account.hasMobile(mobile)) return refused("该手机号码已被使用");
    const auto sent = account.smsCode(mobile);
    if (!sent || query.value("randomCode") != *sent) return refused("验证码错误");
    // Code and pass are both spent on success, so each is good for one binding.
    account.forgetSmsCode(mobile);
    account.setSafePhone(mobile);
    checks.usedUp(SecurityChecks::Step::SafeQuestions);
    return ServiceReply::success({{"msg", "设置成功"}});
}

}  // namespace standin

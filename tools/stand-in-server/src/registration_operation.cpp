/*
 * Signs a new user up once the phone number, user name, SMS code and password have all passed, in
 * that order. The first failed check answers its own message and changes nothing, so the SMS code
 * stays usable for another try.
 */
#include "registration_operation.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

nlohmann::json RegistrationOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string mobile = query.value("mobile");
    const auto refuse = [](const char* message) {
        return ServiceReply::failure(ServiceReply::kRefused, message);
    };
    if (!isMainlandMobile(mobile)) return refuse("手机号码格式不正确");
    if (query.value("userName") != mobile) return refuse("用户名须为注册手机号");
    if (mobile == account.loginName() || account.hasMobile(mobile))
        return refuse("该手机号已注册，请直接登录");
    const std::optional<std::string> sent = account.smsCode(mobile);
    if (!sent) return refuse("请先获取短信验证码");
    if (query.value("smsCode") != *sent) return refuse("短信验证码错误");
    if (!acceptablePassword(cipher_, query.value("password"))) return refuse(kPasswordRule);

    account.registerUser(mobile, query.value("password"));
    // Forgotten only after the user is registered, so one code cannot sign up twice.
    account.forgetSmsCode(mobile);
    return ServiceReply::success({{"msg", "注册成功"}});
}

}  // namespace standin

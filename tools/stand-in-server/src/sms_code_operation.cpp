/*
 * Checks the phone number, then the captcha, and only then has the account remember the code, so a
 * refused request records none.
 */
#include "sms_code_operation.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

nlohmann::json SmsCodeOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string mobile = query.value("cellPhone");
    if (!isMainlandMobile(mobile))
        return ServiceReply::failure(ServiceReply::kRefused, "请输入有效的手机号码");
    const std::optional<std::string> captcha = account.captchaCode(query.value("randomId"));
    // Also guards the dereference below: past this point `captcha` holds a value. An empty id gets
    // the same refusal as an unknown one.
    if (query.value("randomId").empty() || !captcha) {
        return ServiceReply::failure(ServiceReply::kRefused, "图形验证码已失效，请点击图片刷新");
    }
    if (query.value("imgcode") != *captcha)
        return ServiceReply::failure(ServiceReply::kRefused, "图形验证码错误");
    account.rememberSmsCode(mobile, account.demoSmsCode());
    return ServiceReply::success({{"msg", "短信验证码已发送"}});
}

}  // namespace standin

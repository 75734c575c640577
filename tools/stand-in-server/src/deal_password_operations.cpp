/*
 * Sets or changes the demo lender's deal password, which stays in wire-cipher form from the
 * request to the account. Both operations first run refusal, which checks the user, the phone, the
 * SMS code and the new password. set then asks for recently passed verification steps, while
 * change asks for the current password instead. The account is altered only after the last check,
 * so a refused request leaves the SMS code and the steps usable for another try.
 */
#include "deal_password_operations.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

DealPasswordOperations::DealPasswordOperations(std::string demoUserId, WireCipher cipher, Clock clock)
    : demoUserId_(std::move(demoUserId)), cipher_(std::move(cipher)), clock_(std::move(clock)) {}

void DealPasswordOperations::install(OperationRegistry& operations, const DataFiles& data,
                                     const WireCipher& cipher) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    DealPasswordOperations(profile.value("id", std::string()), cipher).addTo(operations);
}

void DealPasswordOperations::addTo(OperationRegistry& operations) const {
    // The handlers capture a copy, so they outlive the temporary object that install calls addTo
    // on.
    const DealPasswordOperations self = *this;
    operations.add(
        kSet, [self](const ServiceQuery& query, DemoAccount& account) { return self.set(query, account); });
    operations.add(kChange, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.change(query, account);
    });
}

// The first failing check decides the message. A null result means go on, so callers must test it
// with is_null before changing anything.
nlohmann::json DealPasswordOperations::refusal(const ServiceQuery& query, const DemoAccount& account) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");
    const std::string mobile = query.value("cellPhone");
    if (mobile.empty() || mobile != account.safePhone()) return refused("手机号码与安全手机不符");
    const auto sent = account.smsCode(mobile);
    // No code is held for a phone that was sent none or whose code was used up, and that is
    // refused like a wrong code.
    if (!sent || query.value("randomCode") != *sent) return refused("验证码错误");
    if (!acceptablePassword(cipher_, query.value("newdealpwd"))) return refused(kPasswordRule);
    return nullptr;
}

nlohmann::json DealPasswordOperations::set(const ServiceQuery& query, DemoAccount& account) const {
    if (auto refusedNow = refusal(query, account); !refusedNow.is_null()) return refusedNow;
    SecurityChecks& checks = account.securityChecks();
    // One reading of the clock serves both step checks, so they are measured against the same
    // moment.
    const auto now = clock_();
    if (!checks.passedLately(SecurityChecks::Step::SmsCode, now)) return refused("请先验证安全手机");
    // Must be read before the new password is stored: afterwards hasDealPassword would be true
    // even for a first password, and the safety answers would be used up without having been
    // required.
    const bool replacing = account.hasDealPassword();
    if (replacing && !checks.passedLately(SecurityChecks::Step::SafeQuestions, now))
        return refused("请先回答安全问题");
    account.forgetSmsCode(query.value("cellPhone"));
    account.setDealPasswordCipher(query.value("newdealpwd"));
    checks.usedUp(SecurityChecks::Step::SmsCode);
    if (replacing) checks.usedUp(SecurityChecks::Step::SafeQuestions);
    return ServiceReply::success({{"msg", "交易密码设置成功"}});
}

nlohmann::json DealPasswordOperations::change(const ServiceQuery& query, DemoAccount& account) const {
    if (auto refusedNow = refusal(query, account); !refusedNow.is_null()) return refusedNow;
    // This also refuses a lender who has no deal password yet, since isDealPassword is then false;
    // the first one has to come through set.
    if (!account.isDealPassword(query.value("currentdealpwd"))) return refused("原交易密码错误");
    account.forgetSmsCode(query.value("cellPhone"));
    account.setDealPasswordCipher(query.value("newdealpwd"));
    return ServiceReply::success({{"msg", "交易密码修改成功"}});
}

}  // namespace standin

/*
 * Moves the demo lender's safe phone to a new number through separate requests. currentCode and
 * proof deal with the old number and leave a timed proof in SafePhoneState; newCode and change
 * deal with the new one, and change goes through only while that proof is valid. The codes and the
 * number itself are kept in DemoAccount.
 */
#include "safe_phone_operations.h"

#include "account_rules.h"
#include "service_reply.h"

namespace standin {

namespace {

// Whether `code` is the one last sent to `mobile` and not used up.
bool isCodeOf(const DemoAccount& account, const std::string& mobile, const std::string& code) {
    const auto sent = account.smsCode(mobile);
    // An empty code is refused outright, so a request without one can't match whatever is
    // remembered.
    return sent && !code.empty() && code == *sent;
}

}  // namespace

SafePhoneOperations::SafePhoneOperations(std::string demoUserId, Clock clock)
    : demoUserId_(std::move(demoUserId)),
      clock_(std::move(clock)),
      state_(std::make_shared<SafePhoneState>()) {}

void SafePhoneOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    SafePhoneOperations(profile.value("id", std::string())).addTo(operations);
}

void SafePhoneOperations::addTo(OperationRegistry& operations) const {
    // Each handler captures its own copy, since install calls this on a temporary. The copies hold
    // the same state_ pointer, so a proof recorded through one is seen by change in another.
    const SafePhoneOperations self = *this;
    operations.add(kReading, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.reading(query, account);
    });
    operations.add(kCurrentCode, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.currentCode(query, account);
    });
    operations.add(kProof, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.proof(query, account);
    });
    operations.add(kNewCode, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.newCode(query, account);
    });
    operations.add(kChange, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.change(query, account);
    });
}

bool SafePhoneOperations::isDemoUser(const std::string& userId) const {
    // Without the first test, an empty demo id would match a request whose user id is empty.
    return !demoUserId_.empty() && userId == demoUserId_;
}

nlohmann::json SafePhoneOperations::reading(const ServiceQuery& query, const DemoAccount& account) const {
    if (!isDemoUser(query.value("id"))) return notTheLender();
    return ServiceReply::success({{"phoneNum", account.safePhone()}, {"status", "1"}});
}

nlohmann::json SafePhoneOperations::currentCode(const ServiceQuery& query, DemoAccount& account) const {
    const std::string mobile = query.value("cellPhone");
    if (!isMainlandMobile(mobile)) return refused("请输入有效的手机号码");
    // The code is stored under the number it was asked for, and isCodeOf looks it up by that
    // number. Whether it is the lender's current number is left for proof to check.
    account.rememberSmsCode(mobile, account.demoSmsCode());
    return ServiceReply::success({{"msg", "短信验证码已发送"}});
}

nlohmann::json SafePhoneOperations::proof(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query.value("userId"))) return notTheLender();
    const std::string mobile = query.value("oldMobile");
    if (mobile.empty() || mobile != account.safePhone()) return refused("原手机号码不正确");
    if (!isCodeOf(account, mobile, query.value("code"))) return refused("验证码错误");
    // The code is spent as the proof is recorded, so renewing the proof takes a new code.
    account.forgetSmsCode(mobile);
    state_->proved(clock_());
    return ServiceReply::success({{"msg", "验证成功"}});
}

nlohmann::json SafePhoneOperations::newCode(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query.value("userId"))) return notTheLender();
    const std::string mobile = query.value("cellPhone");
    if (!isMainlandMobile(mobile)) return refused("请输入有效的手机号码");
    if (account.hasMobile(mobile)) return refused("该手机号码已被使用");
    account.rememberSmsCode(mobile, account.demoSmsCode());
    return ServiceReply::success({{"msg", "短信验证码已发送"}});
}

nlohmann::json SafePhoneOperations::change(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query.value("userId"))) return notTheLender();
    const std::string oldMobile = query.value("oldMobile");
    if (oldMobile.empty() || oldMobile != account.safePhone()) return refused("原手机号码不正确");
    // This comes before the checks of the new number, so without a valid proof the reply tells
    // nothing about that number.
    if (!state_->mayChange(clock_())) return refused("请先验证原手机号码");
    const std::string newMobile = query.value("newMobile");
    if (!isMainlandMobile(newMobile)) return refused("请输入有效的手机号码");
    // newCode has asked this already, but change can't rely on it: currentCode also stores a code,
    // and does so for numbers in use.
    if (account.hasMobile(newMobile)) return refused("该手机号码已被使用");
    if (!isCodeOf(account, newMobile, query.value("code"))) return refused("验证码错误");
    account.forgetSmsCode(newMobile);
    account.setSafePhone(newMobile);
    // The proof is cleared only after the move. A wrong code or number refused above leaves it in
    // place for another try within its time, while a second move needs a new proof.
    state_->changed();
    return ServiceReply::success({{"msg", "修改成功"}});
}

}  // namespace standin

/*
 * Reports and replaces the demo lender's safe e-mail address. install builds the object from the
 * data files, and addTo hands copies of it to the registry; they share one State, so an address
 * stored by save is what status reports next. save also needs a recent pass of the safety
 * questions, which it reads from the account and spends.
 */
#include "safe_email_operations.h"

#include "service_reply.h"

namespace standin {

SafeEmailOperations::SafeEmailOperations(std::string demoUserId, std::string address, Clock clock)
    : demoUserId_(std::move(demoUserId)), clock_(std::move(clock)), state_(std::make_shared<State>()) {
    state_->address = std::move(address);
}

void SafeEmailOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    std::string address;
    // The starting address comes from the configured reply of operation 3; without that entry it
    // stays empty.
    if (const auto info = data.operations().find("3"); info != data.operations().end()) {
        address = info->second.value("reply", nlohmann::json::object()).value("email", std::string());
    }
    SafeEmailOperations(profile.value("id", std::string()), address).addTo(operations);
}

void SafeEmailOperations::addTo(OperationRegistry& operations) const {
    // The handlers capture a copy because install calls this on a temporary, which is gone once
    // the statement ends.
    const SafeEmailOperations self = *this;
    operations.add(kStatus, [self](const ServiceQuery& query, DemoAccount&) { return self.status(query); });
    operations.add(
        kSave, [self](const ServiceQuery& query, DemoAccount& account) { return self.save(query, account); });
}

nlohmann::json SafeEmailOperations::status(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");
    return ServiceReply::success(
        {{"emailaddress", state_->address}, {"status", state_->activated ? "1" : "0"}});
}

nlohmann::json SafeEmailOperations::save(const ServiceQuery& query, DemoAccount& account) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return refused("请先登录");
    SecurityChecks& checks = account.securityChecks();
    if (!checks.passedLately(SecurityChecks::Step::SafeQuestions, clock_()))
        return refused("请先回答安全问题");
    const std::string address = query.value("emailaddress");
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || address.find('.', at) == std::string::npos ||
        address.find(' ') != std::string::npos) {
        return refused("请输入正确的邮箱地址");
    }
    state_->address = address;
    state_->activated = false;
    // The pass is spent only once an address is stored, so a mistyped one can be corrected without
    // answering the questions again.
    checks.usedUp(SecurityChecks::Step::SafeQuestions);
    return ServiceReply::success({{"msg", "保存成功，激活邮件已发送至新邮箱"}});
}

}  // namespace standin

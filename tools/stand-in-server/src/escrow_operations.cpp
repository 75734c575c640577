/*
 * Lets the demo lender open or bind an escrow account, through four registered operations and two
 * HTTP routes that work on one shared desk. The usual path is to store a real name, register the
 * account, then confirm it on the authorisation page; binding an existing account needs an SMS
 * code before registering. The state operation reports how far this has come. Each step checks the
 * user and the current state first and answers a refusal without changing the account.
 */
#include "escrow_operations.h"

#include <chrono>
#include <memory>
#include <string>

#include "account_rules.h"
#include "authorization_page.h"
#include "escrow_account.h"
#include "server_time.h"
#include "service_reply.h"
#include "utf8.h"

namespace standin {

namespace {

// The state the handlers and the two addresses share.
struct EscrowDesk {
    std::string demoUserId;
    EscrowAccount escrow;
};

nlohmann::json notLoggedIn() {
    return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
}

// The name goes into the DemoAccount, not the desk; registerAccount() later refuses to go on while
// it is empty.
nlohmann::json authenticate(const EscrowDesk& desk, const ServiceQuery& query, DemoAccount& account) {
    if (query.value("userId") != desk.demoUserId) return notLoggedIn();
    const std::string name = query.value("real_name");
    if (!EscrowOperations::isChineseName(name))
        return ServiceReply::failure(ServiceReply::kRefused, "请输入中文名字");
    account.setIdentity(name, query.value("id_number"));
    return ServiceReply::success({{"msg", "实名认证成功"}});
}

// The two status fields differ in detail: a registered account that is not yet confirmed sends
// bindStatus "0" and bindAccountStatus 0, while no account sends "" and 0. Only a bound one sends
// "1" and 1.
nlohmann::json state(const EscrowDesk& desk, const ServiceQuery& query, const DemoAccount& account) {
    if (query.value("userId") != desk.demoUserId) return notLoggedIn();
    const EscrowAccount& escrow = desk.escrow;
    return ServiceReply::success(
        {{"real_name", account.realName()},
         {"id_number", account.idNumber()},
         {"bindStatus", escrow.bindStatus()},
         {"bindAccountStatus", escrow.state() == EscrowAccount::State::Bound ? 1 : 0},
         {"baofuAccount", escrow.number()},
         {"bindTime", escrow.bindTime()}});
}

nlohmann::json sendCode(const EscrowDesk& desk, const ServiceQuery& query, DemoAccount& account) {
    if (query.value("userId") != desk.demoUserId) return notLoggedIn();
    const std::string mobile = query.value("mobile");
    if (!isMainlandMobile(mobile))
        return ServiceReply::failure(ServiceReply::kRefused, "请输入有效的手机号码");
    // The code is stored under the phone number, so registerAccount() finds it only when the same
    // number is sent again.
    account.rememberSmsCode(mobile, account.demoSmsCode());
    return ServiceReply::success({{"msg", "短信验证码已发送"}});
}

// All checks come before registerAs(). The one for State::None also keeps registerAs() from
// throwing on a second registration.
nlohmann::json registerAccount(EscrowDesk& desk, const ServiceQuery& query, DemoAccount& account) {
    if (query.value("userId") != desk.demoUserId) return notLoggedIn();
    if (account.realName().empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先实名认证");
    if (desk.escrow.state() != EscrowAccount::State::None)
        return ServiceReply::failure(ServiceReply::kRefused, "您已开通宝付账户");
    const std::string mobile = query.value("mobile");
    if (!isMainlandMobile(mobile))
        return ServiceReply::failure(ServiceReply::kRefused, "请输入有效的手机号码");
    // Any other value, or none, opens a new account, and then no SMS code is asked for.
    const bool hasAccount = query.value("has_bf_account") == "1";
    if (hasAccount) {
        // Binding an account the user already has proves the phone it is
        // registered with.
        const std::optional<std::string> code = account.smsCode(mobile);
        if (!code) return ServiceReply::failure(ServiceReply::kRefused, "请先获取短信验证码");
        if (query.value("bindCode") != *code)
            return ServiceReply::failure(ServiceReply::kRefused, "短信验证码错误");
        // A code works once. It is dropped only after it matched, so a mistyped one can be tried
        // again.
        account.forgetSmsCode(mobile);
    }
    // The payment company knows an existing account by its phone.
    desk.escrow.registerAs(hasAccount ? mobile : EscrowAccount::newNumberFor(desk.demoUserId));
    return ServiceReply::success({{"msg", hasAccount ? "宝付账户绑定成功" : "宝付账户开通成功"}});
}

// Status and body are put together under the lock, then sent once it is released.
struct Page {
    int status = 200;
    std::string html;
};

// Call this only when the user is wrong or no account exists: whatever is not a wrong user gets
// the 409 answer.
Page refusalPage(const EscrowDesk& desk, const std::string& userId) {
    if (userId != desk.demoUserId) return {404, AuthorizationPage::notice("宝付授权", "没有这个用户")};
    return {409, AuthorizationPage::notice("宝付授权", "请先开通宝付账户")};
}

Page authorizationPage(const EscrowDesk& desk, const std::string& userId) {
    if (userId != desk.demoUserId || desk.escrow.state() == EscrowAccount::State::None)
        return refusalPage(desk, userId);
    if (desk.escrow.state() == EscrowAccount::State::Bound)
        return {200, AuthorizationPage::bound(desk.escrow)};
    return {200, AuthorizationPage::form(userId, desk.escrow)};
}

// Only a registered account is moved on, since EscrowAccount::confirm() throws in any other state.
// One that is bound already just gets the bound page again.
Page confirm(EscrowDesk& desk, const std::string& userId) {
    if (userId != desk.demoUserId || desk.escrow.state() == EscrowAccount::State::None)
        return refusalPage(desk, userId);
    // A second confirmation keeps the first time.
    if (desk.escrow.state() == EscrowAccount::State::Registered)
        desk.escrow.confirm(serverTimeText(std::chrono::system_clock::now()));
    return {200, AuthorizationPage::bound(desk.escrow)};
}

void send(httplib::Response& response, const Page& page) {
    response.status = page.status;
    response.set_content(page.html, "text/html; charset=utf-8");
}

}  // namespace

// The UTF-8 check comes before the conversion. Every UTF-16 unit must then lie between 0x4E00 and
// 0x9FA5, so spaces, Latin letters and a middle dot fail. Characters stored as surrogate pairs
// fail too, since their units start at 0xD800.
bool EscrowOperations::isChineseName(const std::string& text) {
    if (text.empty() || !isValidUtf8(text)) return false;
    for (const char16_t unit : toUtf16(text)) {
        if (unit < 0x4E00 || unit > 0x9FA5) return false;
    }
    return true;
}

// The page handlers hold `lock` by reference, so the mutex must outlive their use by the server.
// The operation handlers do not take it themselves.
void EscrowOperations::install(OperationRegistry& operations, httplib::Server& http, std::mutex& lock,
                               const nlohmann::json& accountData) {
    // The handlers run after install() has returned, so each holds a share of the desk to keep it
    // alive.
    auto desk = std::make_shared<EscrowDesk>();
    // at() throws when the profile or its id is missing, before any handler is registered.
    const nlohmann::json& id = accountData.at("profile").at("id");
    // A numeric id such as 42 becomes the text "42", because requests carry the user id as text.
    desk->demoUserId = id.is_string() ? id.get<std::string>() : id.dump();
    operations.add(kRealNameCode, [desk](const ServiceQuery& query, DemoAccount& demo) {
        return authenticate(*desk, query, demo);
    });
    operations.add(kStateCode, [desk](const ServiceQuery& query, DemoAccount& demo) {
        return state(*desk, query, demo);
    });
    operations.add(kSmsCode, [desk](const ServiceQuery& query, DemoAccount& demo) {
        return sendCode(*desk, query, demo);
    });
    operations.add(kRegisterCode, [desk](const ServiceQuery& query, DemoAccount& demo) {
        return registerAccount(*desk, query, demo);
    });
    // The pages read and change only the desk, under the same lock as the
    // operations that change it.
    http.Get(kPagePath, [desk, &lock](const httplib::Request& request, httplib::Response& response) {
        Page page;
        {
            // The guard covers only the building of the page; `page` is a local copy, so sending
            // it needs no lock.
            std::lock_guard guard(lock);
            page = authorizationPage(*desk, request.get_param_value("userId"));
        }
        send(response, page);
    });
    http.Post(AuthorizationPage::kConfirmPath,
              [desk, &lock](const httplib::Request& request, httplib::Response& response) {
                  Page page;
                  {
                      // The state check and the change in confirm() happen under one hold of the
                      // lock, so of two simultaneous posts only one sets the bind time.
                      std::lock_guard guard(lock);
                      page = confirm(*desk, request.get_param_value("userId"));
                  }
                  send(response, page);
              });
}

}  // namespace standin

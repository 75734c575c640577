// Real-name authentication (173) and the escrow account (177, 170, 169) of
// the demo lender, and the authorisation page that binds the account, held
// against the login and the state reply that follow.

#include "escrow_operations.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <regex>
#include <string>

#include "authorization_page.h"
#include "common/encrypt_des.h"
#include "data_files.h"
#include "demo_account.h"
#include "escrow_account.h"
#include "key_settings.h"
#include "login_operation.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "stand_in_fixture.h"

namespace standin {
namespace escrow_operations_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

// Takes the demo lender from no identity to an authorised escrow account, checking each reply and
// what is kept after it. The steps build on each other: the real name (173), then registration
// (169), which needs a text-message code (170) when the user binds an account he already has, then
// the authorisation form, whose confirmation turns bindStatus from "0" to "1". The state reply
// (177) and the login read the result back from the same account. One fixture calls the operations
// in process, another goes through the server to reach the form, and a plain test checks the
// form's text alone.
constexpr const char* kUser = "10086";
constexpr const char* kMobile = "13800138000";
constexpr const char* kIdNumber = "110101199003071234";

// account_ gathers the effect of each call, so steps within a test build on one another. http_
// never listens here; it and lock_ exist because install asks for them.
class EscrowOperationsTest : public ::testing::Test {
  protected:
    // account_ uses both data_ and key_, so those two must stay declared above it; the body can
    // then install over members that are all built.
    EscrowOperationsTest()
        : key_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), WireCipher(key_)) {
        EscrowOperations::install(operations_, http_, lock_, data_.account());
    }

    // The keys are taken by value, so OPT is set on a copy and a caller's table of cases stays as
    // written.
    Json run(const std::string& code, Request keys) {
        keys["OPT"] = code;
        return (*operations_.find(code))(ServiceQuery::of(keys), account_);
    }
    // The defaults are values 173 accepts, so a test passes only the argument it wants to vary.
    Json authenticate(const std::string& name, const std::string& idNumber = kIdNumber,
                      const std::string& user = kUser) {
        return run("173", {{"userId", user}, {"real_name", name}, {"id_number", idNumber}});
    }
    Json state(const std::string& user = kUser) { return run("177", {{"userId", user}}); }
    Json sendCode(const std::string& mobile = kMobile, const std::string& user = kUser) {
        return run("170", {{"userId", user}, {"mobile", mobile}});
    }
    // hasAccount "1" binds an account the user already has and needs the code sent to `mobile`;
    // "0" opens a new one, for which the tests send "0" as the code. The name and identity number
    // come from the account itself, so they are whatever 173 stored last.
    Json registerAccount(const std::string& hasAccount, const std::string& code,
                         const std::string& mobile = kMobile, const std::string& user = kUser) {
        return run("169", {{"userId", user},
                           {"realName", account_.realName()},
                           {"idcard", account_.idNumber()},
                           {"mobile", mobile},
                           {"bindCode", code},
                           {"has_bf_account", hasAccount}});
    }
    // The password travels encrypted under key_, which must be the key the account's WireCipher
    // was given for the login to succeed.
    Json login() {
        return LoginOperation()(
            ServiceQuery::of(
                {{"OPT", "1"}, {"name", "demo"}, {"pwd", mw::encryptDES::encrypt3DES("demo1234", key_)}}),
            account_);
    }

    DataFiles data_{DataFiles::defaultDirectory()};
    std::string key_;
    DemoAccount account_;
    OperationRegistry operations_;
    httplib::Server http_;
    std::mutex lock_;
};

TEST_F(EscrowOperationsTest, TheDemoLenderStartsWithoutARealNameOrAnEscrowAccount) {
    const Json user = login();
    ASSERT_EQ(user["error"], "-1");
    EXPECT_EQ(user["realName"], "");
    EXPECT_EQ(user["idcard"], "");
    // The whole reply is compared, so a key added to or dropped from 177 fails here. An empty
    // bindStatus means no account yet, which is not the same as "0", registered but not
    // authorised.
    EXPECT_EQ(state(), (Json{{"error", "-1"},
                             {"msg", ""},
                             {"real_name", ""},
                             {"id_number", ""},
                             {"bindStatus", ""},
                             {"bindAccountStatus", 0},
                             {"baofuAccount", ""},
                             {"bindTime", ""}}));
    // The bound card keeps its own holder.
    ASSERT_TRUE(account_.bankCard().has_value());
    EXPECT_EQ((*account_.bankCard())["accountName"], "王小明");
}

TEST_F(EscrowOperationsTest, ARealNameIsKeptAndTheLoginAndTheStateCarryIt) {
    // The identity number goes as typed; the platform does not check it.
    const Json reply = authenticate("欧阳小明", "12345X");
    ASSERT_EQ(reply["error"], "-1") << reply.dump();
    // The login calls the number "idcard" and the state reply calls it "id_number"; both must show
    // what 173 stored.
    const Json user = login();
    EXPECT_EQ(user["realName"], "欧阳小明");
    EXPECT_EQ(user["idcard"], "12345X");
    const Json now = state();
    EXPECT_EQ(now["real_name"], "欧阳小明");
    EXPECT_EQ(now["id_number"], "12345X");
    EXPECT_EQ(now["bindStatus"], "");
}

TEST_F(EscrowOperationsTest, ANameThatIsNotChineseOrAnotherUserIsRefusedAndNothingKept) {
    struct Case {
        const char* name;
        const char* user;
        const char* message;
    };
    // Each case breaks one rule only, so the expected message does not depend on which check runs
    // first. The names cover the empty string, Latin letters, a digit, spaces inside and at the
    // end, a middle dot and a full-width comma.
    const Case cases[] = {
        {"", kUser, "请输入中文名字"},        {"Wang", kUser, "请输入中文名字"},
        {"王1", kUser, "请输入中文名字"},     {"王 小明", kUser, "请输入中文名字"},
        {"王·小明", kUser, "请输入中文名字"}, {"王小明 ", kUser, "请输入中文名字"},
        {"王，明", kUser, "请输入中文名字"},  {"王小明", "20001", "请先登录"},
        {"王小明", "", "请先登录"},
    };
    for (const Case& c : cases) {
        const Json reply = authenticate(c.name, kIdNumber, c.user);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.name << " " << c.user;
        EXPECT_EQ(reply["msg"], c.message) << c.name << " " << c.user;
    }
    // The nine refusals shared one account, so a name or number kept by one of them would show
    // here.
    EXPECT_EQ(login()["realName"], "");
    EXPECT_EQ(state()["id_number"], "");
}

TEST_F(EscrowOperationsTest, ANewAccountWaitsForTheAuthorisationPage) {
    ASSERT_EQ(authenticate("王小明")["error"], "-1");
    // Without an account of his own the user needs no code.
    const Json reply = registerAccount("0", "0");
    ASSERT_EQ(reply["error"], "-1") << reply.dump();
    // Registration alone leaves bindStatus at "0", bindAccountStatus at 0 and the time empty; the
    // account number is already assigned and, for user 10086, ends in his id.
    const Json now = state();
    EXPECT_EQ(now["bindStatus"], "0");
    EXPECT_EQ(now["bindAccountStatus"], 0);
    EXPECT_EQ(now["baofuAccount"], "BF000010086");
    EXPECT_EQ(now["bindTime"], "");
    EXPECT_EQ(now["real_name"], "王小明");

    // An account that still waits for authorisation counts as opened, so it cannot be registered
    // twice, and the first number stays.
    const Json again = registerAccount("0", "0");
    EXPECT_EQ(again["error"], ServiceReply::kRefused);
    EXPECT_EQ(again["msg"], "您已开通宝付账户");
    EXPECT_EQ(state()["baofuAccount"], "BF000010086");
}

// The code is looked up by phone: one sent to 13912345678 leaves kMobile without a code, so the
// reply is still "get a code first" and not "wrong code".
TEST_F(EscrowOperationsTest, BindingAnExistingAccountNeedsTheCodeSentToItsPhone) {
    ASSERT_EQ(authenticate("王小明")["error"], "-1");
    EXPECT_EQ(registerAccount("1", "246810")["msg"], "请先获取短信验证码");
    // A code sent to another phone does not do.
    ASSERT_EQ(sendCode("13912345678")["error"], "-1");
    EXPECT_EQ(registerAccount("1", "246810")["msg"], "请先获取短信验证码");

    const Json sent = sendCode();
    ASSERT_EQ(sent["error"], "-1") << sent.dump();
    // The code must match exactly: a missing digit or a leading space is wrong too. Wrong tries do
    // not use the code up, since 246810 is still accepted after all five.
    for (const char* wrong : {"", "0", "24681", " 246810", "135790"}) {
        const Json reply = registerAccount("1", wrong);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << wrong;
        EXPECT_EQ(reply["msg"], "短信验证码错误") << wrong;
    }
    EXPECT_EQ(state()["bindStatus"], "");

    const Json bound = registerAccount("1", "246810");
    ASSERT_EQ(bound["error"], "-1") << bound.dump();
    // An existing account is known by its phone number instead of a BF number, and it also starts
    // at "0", waiting for the authorisation page.
    const Json now = state();
    EXPECT_EQ(now["bindStatus"], "0");
    EXPECT_EQ(now["baofuAccount"], kMobile);
    // The code is used up.
    EXPECT_FALSE(account_.smsCode(kMobile).has_value());
}

TEST_F(EscrowOperationsTest, RegistrationAndTheCodeRefuseWhatTheServerRefuses) {
    struct Case {
        const char* what;
        const char* code;
        Request keys;
        const char* message;
    };
    // The user and the mobile are valid here, so the missing real name is the only reason left.
    // This case has to run before the authentication below.
    const Case beforeRealName[] = {
        {"registration before real-name",
         "169",
         {{"userId", kUser}, {"mobile", kMobile}, {"bindCode", "0"}, {"has_bf_account", "0"}},
         "请先实名认证"},
    };
    for (const Case& c : beforeRealName) EXPECT_EQ(run(c.code, c.keys)["msg"], c.message) << c.what;

    ASSERT_EQ(authenticate("王小明")["error"], "-1");
    // With the real name in place each case again has one thing wrong. The short mobile has ten
    // digits; the fixed line has the right eleven but starts with 0, so length alone is not
    // enough.
    const Case cases[] = {
        {"registration of another user",
         "169",
         {{"userId", "20001"}, {"mobile", kMobile}, {"bindCode", "0"}, {"has_bf_account", "0"}},
         "请先登录"},
        {"registration with a short mobile",
         "169",
         {{"userId", kUser}, {"mobile", "1380013800"}, {"bindCode", "0"}, {"has_bf_account", "0"}},
         "请输入有效的手机号码"},
        {"registration with a fixed line",
         "169",
         {{"userId", kUser}, {"mobile", "01012345678"}, {"bindCode", "0"}, {"has_bf_account", "0"}},
         "请输入有效的手机号码"},
        {"code for another user", "170", {{"userId", "20001"}, {"mobile", kMobile}}, "请先登录"},
        {"code without a user", "170", {{"mobile", kMobile}}, "请先登录"},
        {"code for a short mobile", "170", {{"userId", kUser}, {"mobile", "138"}}, "请输入有效的手机号码"},
        {"state of another user", "177", {{"userId", "20001"}}, "请先登录"},
    };
    for (const Case& c : cases) {
        const Json reply = run(c.code, c.keys);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.what;
        EXPECT_EQ(reply["msg"], c.message) << c.what;
    }
    EXPECT_EQ(state()["bindStatus"], "");
    // A refused request must not leave a code behind for the number it was given.
    EXPECT_FALSE(account_.smsCode("138").has_value());
}

TEST(AuthorizationPageTest, TheFormEscapesWhatItEchoesAndMasksTheAccount) {
    EscrowAccount escrow;
    escrow.registerAs("BF000010086");
    // The quote after the 1 would close the value attribute and let the rest in as markup, so the
    // user id must come back with its quotes, angle brackets and ampersand escaped, each of them
    // once.
    const std::string page = AuthorizationPage::form("1\"><script>alert('x')</script>&", escrow);
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    EXPECT_NE(page.find("value=\"1&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;\""),
              std::string::npos)
        << page;
    // Masking keeps the first three and the last four characters around four asterisks:
    // BF000010086 becomes BF0****0086, with 0001 hidden.
    EXPECT_NE(page.find("BF0****0086"), std::string::npos);
    EXPECT_EQ(page.find("BF000010086"), std::string::npos);
    EXPECT_EQ(EscrowAccount::masked("13800138000"), "138****8000");
}

// The page over the wire, as the client's web view and the browser load it.
class AuthorizationPageOverTheWire : public testing::StandInTestCase {
  protected:
    // Hides the base class's call, hence the qualified name inside; it adds OPT and keeps only the
    // JSON of the answer.
    Json call(const std::string& code, kit::Parameters keys) {
        keys["OPT"] = code;
        return StandInTestCase::call(std::move(keys)).json;
    }
    // Posts the user id as a form field, the way a browser submits the page. The result holds no
    // response if the connection fails.
    httplib::Result confirm(const std::string& user) {
        httplib::Client client(address());
        return client.Post("/authorization/confirm", httplib::Params{{"userId", user}});
    }
};

TEST_F(AuthorizationPageOverTheWire, ConfirmingTheFormAuthorisesTheAccount) {
    // Nothing to authorise before the account is registered.
    testing::Answer early = get("/authorization?userId=10086");
    // The lender exists but has no account to authorise, which is a conflict (409) for the page
    // and the confirmation alike; an unknown user is a 404.
    EXPECT_EQ(early.status, 409);
    EXPECT_NE(early.body.find("请先开通宝付账户"), std::string::npos);
    EXPECT_EQ(confirm(kUser)->status, 409);
    EXPECT_EQ(get("/authorization?userId=20001").status, 404);

    // Registration is refused without a real name, so 173 has to come before 169.
    ASSERT_EQ(call("173", {{"userId", kUser}, {"real_name", "王小明"}, {"id_number", kIdNumber}})["error"],
              "-1");
    ASSERT_EQ(call("169", {{"userId", kUser},
                           {"realName", "王小明"},
                           {"idcard", kIdNumber},
                           {"mobile", kMobile},
                           {"bindCode", "0"},
                           {"has_bf_account", "0"}})["error"],
              "-1");

    const testing::Answer form = get("/authorization?userId=10086");
    EXPECT_EQ(form.status, 200);
    EXPECT_EQ(form.contentType, "text/html; charset=utf-8");
    // The hidden parts that make the form work are checked with the visible ones: the action must
    // name the path confirm posts to, and the user id must be carried along.
    for (const char* part : {"宝付授权", "BF0****0086", "确认授权", "action=\"/authorization/confirm\"",
                             "name=\"userId\" value=\"10086\""}) {
        EXPECT_NE(form.body.find(part), std::string::npos) << part;
    }
    // Another user's confirmation changes nothing.
    EXPECT_EQ(confirm("20001")->status, 404);
    EXPECT_EQ(call("177", {{"userId", kUser}})["bindStatus"], "0");

    const httplib::Result confirmed = confirm(kUser);
    // Tells a failed connection apart from a wrong status before the response is read.
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->status, 200);
    EXPECT_NE(confirmed->body.find("授权成功"), std::string::npos);
    const Json bound = call("177", {{"userId", kUser}});
    // Confirming changes the text status from "0" to "1" and the numeric one from 0 to 1, and
    // fills in the time; the account number stays the one given at registration.
    EXPECT_EQ(bound["bindStatus"], "1");
    EXPECT_EQ(bound["bindAccountStatus"], 1);
    EXPECT_EQ(bound["baofuAccount"], "BF000010086");
    const std::string time = bound["bindTime"];
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << time;

    // Confirming again, or opening the page again, keeps the first time.
    EXPECT_EQ(confirm(kUser)->status, 200);
    // Once authorised, the page shows the binding time in place of the confirm button.
    const testing::Answer later = get("/authorization?userId=10086");
    EXPECT_EQ(later.status, 200);
    EXPECT_EQ(later.body.find("确认授权"), std::string::npos);
    EXPECT_NE(later.body.find(time), std::string::npos);
    EXPECT_EQ(call("177", {{"userId", kUser}})["bindTime"], time);
}

}  // namespace
}  // namespace escrow_operations_test
}  // namespace standin

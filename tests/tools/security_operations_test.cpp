// The security centre's flags (138) and the login-password change (105)
// against the shipped demo data.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "account_rules.h"
#include "data_file_operation.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "login_operation.h"
#include "login_password_change_operation.h"
#include "operation_registry.h"
#include "service_reply.h"
#include "wire_cipher.h"

namespace standin {
namespace security_operations_test {
namespace {

using Json = nlohmann::json;

// Calls the operations directly through a registry, without a server or a connection. Googletest
// builds a new fixture for each test, so a password changed on one test's account object is not
// the one the next test starts with.
class SecurityOperationsTest : public ::testing::Test {
  protected:
    SecurityOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_) {
        // 138 is answered from its entry in the data files, while 1 and 105 are classes of their
        // own. 105 gets the same cipher as the account, since both have to read passwords
        // enciphered with one key.
        registry_.add("138", DataFileOperation(data_.operations().at("138")));
        registry_.add(LoginOperation::kCode, LoginOperation());
        registry_.add(LoginPasswordChangeOperation::kCode, LoginPasswordChangeOperation("10086", cipher_));
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        // The result of find() is dereferenced as it is, so values must carry an OPT that the
        // constructor registered.
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    // Begins with a request that is accepted on a fresh account and replaces only the values named
    // in overrides, so a refusal can be traced to those values. No code has to be sent first: 105
    // accepts 246810 here without an earlier request for one.
    Json change(const std::map<std::string, std::string>& overrides) {
        std::map<std::string, std::string> values{{"OPT", "105"},
                                                  {"body", ""},
                                                  {"id", "10086"},
                                                  {"oldloginpwd", cipher_.encrypt("demo1234")},
                                                  {"newloginpwd", cipher_.encrypt("fresh5678")},
                                                  {"cellPhone", "13800138000"},
                                                  {"randomCode", "246810"}};
        for (const auto& [key, value] : overrides) values[key] = value;
        return call(values);
    }
    // Tries a real login, so a test sees which password the account now holds instead of relying
    // on what the change replied.
    bool logsIn(const std::string& password) {
        return call({{"OPT", "1"}, {"name", "demo"}, {"pwd", cipher_.encrypt(password)}})["error"] == "-1";
    }

    // Members are built in the order they are declared. account_ reads data_ and cipher_ while it
    // is built, so it must stay below both.
    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(SecurityOperationsTest, FlagsAnswerTheDemoLenderOnly) {
    const Json flags = call({{"OPT", "138"}, {"body", ""}, {"user_id", "10086"}});
    EXPECT_EQ(flags["error"], "-1");
    EXPECT_EQ(flags["teleStatus"], "1");
    EXPECT_EQ(flags["payPasswordStatus"], "1");
    EXPECT_EQ(flags["SecretStatus"], "1");
    // Neither a missing user nor another id, 10087, may see the flags, and each refusal must carry
    // a message to show.
    for (const char* user : {"", "10087"}) {
        const Json refused = call({{"OPT", "138"}, {"body", ""}, {"user_id", user}});
        EXPECT_EQ(refused["error"], ServiceReply::kRefused) << user;
        EXPECT_FALSE(refused["msg"].get<std::string>().empty());
    }
}

TEST_F(SecurityOperationsTest, ARefusedChangeKeepsTheOldPassword) {
    // Each case spoils one field of the good request, so the expected message tells which check
    // caught it. The code is compared without trimming, as " 246810" fails. The two cases in the
    // clear show that a password which was never enciphered is refused, even when its plain text
    // would have been right.
    const struct {
        const char* label;
        std::map<std::string, std::string> overrides;
        const char* msg;
    } cases[] = {
        {"another user", {{"id", "10087"}}, "请先登录"},
        {"no user", {{"id", ""}}, "请先登录"},
        {"wrong old password", {{"oldloginpwd", cipher_.encrypt("demo12345")}}, "原密码错误"},
        {"old password in the clear", {{"oldloginpwd", "demo1234"}}, "原密码错误"},
        {"wrong code", {{"randomCode", "135790"}}, "验证码错误"},
        {"code with blanks", {{"randomCode", " 246810"}}, "验证码错误"},
        {"another phone", {{"cellPhone", "13900139000"}}, "验证码错误"},
        {"no phone", {{"cellPhone", ""}}, "验证码错误"},
        {"short new password", {{"newloginpwd", cipher_.encrypt("abc12")}}, kPasswordRule},
        {"new password with a space", {{"newloginpwd", cipher_.encrypt("abc 1234")}}, kPasswordRule},
        {"new password not enciphered", {{"newloginpwd", "fresh5678"}}, kPasswordRule},
    };
    for (const auto& c : cases) {
        const Json reply = change(c.overrides);
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << c.label;
        EXPECT_EQ(reply["msg"], c.msg) << c.label;
    }
    // All the refusals ran against the same account, so this one login shows that none of them
    // changed the password on the way.
    EXPECT_TRUE(logsIn("demo1234"));
}

TEST_F(SecurityOperationsTest, AnAcceptedChangeIsWhatTheNextLoginChecks) {
    // The cipher text's letter case does not matter.
    std::string lower = cipher_.encrypt("demo1234");
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the old password is overridden, so the new one is the default of change(), fresh5678,
    // which the logins below expect.
    const Json reply = change({{"oldloginpwd", lower}});
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["msg"], "修改成功");
    EXPECT_FALSE(logsIn("demo1234"));
    EXPECT_TRUE(logsIn("fresh5678"));
    // The old password no longer changes it.
    EXPECT_EQ(change({})["msg"], "原密码错误");
    // Changing back with fresh5678 as the old password shows that the check follows the stored
    // password and not the one from the data files. It also sends the same code again, so 105 does
    // not use its code up.
    EXPECT_EQ(change({{"oldloginpwd", cipher_.encrypt("fresh5678")},
                      {"newloginpwd", cipher_.encrypt("demo1234")}})["error"],
              "-1");
    EXPECT_TRUE(logsIn("demo1234"));
}

}  // namespace
}  // namespace security_operations_test
}  // namespace standin

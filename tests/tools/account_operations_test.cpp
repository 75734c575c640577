// Sign-up and password recovery against the shipped demo account: the SMS
// code behind the picture captcha, the registration, the code's verification
// and the new password, each held against the login that follows. Passwords
// go through the client's own cipher.

#include <gtest/gtest.h>

#include "captcha_operation.h"
#include "code_verification_operation.h"
#include "common/encrypt_des.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "login_operation.h"
#include "password_reset_operation.h"
#include "registration_operation.h"
#include "service_reply.h"
#include "sms_code_operation.h"

namespace standin {
namespace account_operations_test {
namespace {

using Json = nlohmann::json;
using Request = std::map<std::string, std::string>;

constexpr const char* kDemoMobile = "13800138000";
constexpr const char* kNewMobile = "13912345678";
// The code these tests expect for every phone that asks for one, which lets them type it in
// without receiving a message.
constexpr const char* kSmsCode = "246810";
// The fixture plants this id and code in the account, so a test can answer a captcha without
// reading a picture.
constexpr const char* kCaptchaId = "5f1c0e9a2b7d4c38";
constexpr const char* kCaptchaCode = "4821";

// Each helper fills in one request, runs its operation directly and returns the reply. account_ is
// handed to every step and carries the sent codes, the verification and the new passwords from one
// to the next, so the order of calls within a test matters.
class AccountOperationsTest : public ::testing::Test {
  protected:
    // Delegates with the shipped account data. The temporary DataFiles lives until the delegated
    // constructor has finished, so the data passed by reference stays valid while it is used.
    AccountOperationsTest() : AccountOperationsTest(DataFiles(DataFiles::defaultDirectory()).account()) {}

    // Takes the account data as an argument so that a derived fixture can start from a changed
    // demo lender.
    explicit AccountOperationsTest(const Json& accountData)
        : key_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(accountData, DataFiles(DataFiles::defaultDirectory()).bids(), WireCipher(key_)),
          registration_(WireCipher(key_)),
          reset_(WireCipher(key_)) {
        account_.rememberCaptcha(kCaptchaId, kCaptchaCode);
    }

    // Enciphers with the key that the operations' WireCipher was given, so they can recover the
    // password.
    std::string cipher(const std::string& password) const {
        return mw::encryptDES::encrypt3DES(password, key_);
    }

    // The defaults answer the planted captcha correctly, so a test passes only the part it wants
    // to get wrong.
    Json smsCode(const std::string& mobile, const std::string& imgcode = kCaptchaCode,
                 const std::string& randomId = kCaptchaId) {
        return SmsCodeOperation()(ServiceQuery::of({{"OPT", "179"},
                                                    {"body", ""},
                                                    {"cellPhone", mobile},
                                                    {"imgcode", imgcode},
                                                    {"randomId", randomId}}),
                                  account_);
    }

    // Returned as a map so that a test can overwrite single fields of an otherwise valid request.
    // The user name repeats the phone because registration refuses anything else.
    static Request signUp(const std::string& mobile, const std::string& passwordCipher) {
        return {{"OPT", "2"},         {"body", ""},          {"mobile", mobile},
                {"userName", mobile}, {"smsCode", kSmsCode}, {"password", passwordCipher},
                {"recommendName", ""}};
    }
    Json registration(Request request) {
        return registration_(ServiceQuery::of(std::move(request)), account_);
    }

    // On success this is what opens reset() for the phone; having been sent a code is not enough.
    Json verification(const std::string& mobile, const std::string& code) {
        return CodeVerificationOperation()(
            ServiceQuery::of({{"OPT", "5"}, {"body", ""}, {"cellPhone", mobile}, {"randomCode", code}}),
            account_);
    }

    // Takes the password already enciphered, as signUp() does, so that a test can also send one in
    // the clear.
    Json reset(const std::string& mobile, const std::string& passwordCipher) {
        return reset_(
            ServiceQuery::of({{"OPT", "6"}, {"body", ""}, {"cellPhone", mobile}, {"newpwd", passwordCipher}}),
            account_);
    }

    // Takes the password in the clear and enciphers it here, unlike signUp() and reset().
    Json login(const std::string& name, const std::string& password) {
        return LoginOperation()(ServiceQuery::of({{"OPT", "1"},
                                                  {"body", ""},
                                                  {"name", name},
                                                  {"pwd", cipher(password)},
                                                  {"userId", ""},
                                                  {"channelId", ""},
                                                  {"deviceType", "2"}}),
                                account_);
    }

    static void expectRefused(const Json& reply, const std::string& message, const std::string& context) {
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << context << ": " << reply.dump();
        EXPECT_EQ(reply["msg"], message) << context;
    }

    // key_ must stay first: members are initialized in declaration order, and the three below are
    // built from it.
    std::string key_;
    DemoAccount account_;
    RegistrationOperation registration_;
    PasswordResetOperation reset_;
};

TEST_F(AccountOperationsTest, AnSmsCodeNeedsAMobileNumberAndTheCaptchaShown) {
    const Json sent = smsCode(kNewMobile);
    EXPECT_EQ(sent["error"], "-1") << sent.dump();
    // Asks the account which code it holds for the phone, since the reply is only checked for
    // success.
    EXPECT_EQ(account_.smsCode(kNewMobile), kSmsCode);
    // The picture stays good for another code (the client keeps it until tapped).
    EXPECT_EQ(smsCode(kDemoMobile)["error"], "-1");
    EXPECT_EQ(account_.smsCode(kDemoMobile), kSmsCode);

    struct Case {
        const char* name;
        std::string mobile;
        std::string imgcode;
        std::string randomId;
        const char* message;
    };
    // Each row spoils one field and leaves the others valid, so the message shows which check
    // refused. The captcha rows use a third phone because kNewMobile and kDemoMobile already hold
    // a code, which would defeat the check that none was stored.
    const Case refused[] = {
        {"fixed-line number", "01012345678", kCaptchaCode, kCaptchaId, "请输入有效的手机号码"},
        {"ten digits", "1380013800", kCaptchaCode, kCaptchaId, "请输入有效的手机号码"},
        {"second digit 2", "12800138000", kCaptchaCode, kCaptchaId, "请输入有效的手机号码"},
        {"no phone", "", kCaptchaCode, kCaptchaId, "请输入有效的手机号码"},
        {"no captcha id", "13700137000", kCaptchaCode, "", "图形验证码已失效，请点击图片刷新"},
        {"unknown captcha id", "13700137000", kCaptchaCode, "0000000000000000",
         "图形验证码已失效，请点击图片刷新"},
        {"wrong captcha code", "13700137000", "4822", kCaptchaId, "图形验证码错误"},
        {"no captcha code", "13700137000", "", kCaptchaId, "图形验证码错误"},
    };
    for (const auto& c : refused) {
        expectRefused(smsCode(c.mobile, c.imgcode, c.randomId), c.message, c.name);
        EXPECT_EQ(account_.smsCode(c.mobile), std::nullopt) << c.name;
    }
}

// Screenshots of two runs are compared pixel by pixel: with a seed, the
// captchas of one server are those of the next, and an SMS code asked with
// one goes through; without one they differ from server to server.
TEST_F(AccountOperationsTest, ASeededCaptchaIsTheSameInEveryRun) {
    // Takes a newly made operation each time, so what is compared is the first picture after a
    // start. A missing field turns into an empty text instead of an exception.
    const auto draw = [&](CaptchaOperation operation) {
        const Json reply = operation(ServiceQuery::of({{"OPT", "180"}, {"body", ""}}), account_);
        return std::pair{reply.value("img", std::string()), reply.value("randomId", std::string())};
    };
    const auto first = draw(CaptchaOperation(7));
    const auto second = draw(CaptchaOperation(7));
    // Without this, two replies that lacked a picture would count as equal.
    ASSERT_FALSE(first.first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(draw(CaptchaOperation(8)).first, first.first);
    EXPECT_NE(draw(CaptchaOperation()).second, draw(CaptchaOperation()).second);
}

TEST_F(AccountOperationsTest, ASignedUpPhoneLogsInWithItsOwnProfileAndZeroBalances) {
    ASSERT_EQ(smsCode(kNewMobile)["error"], "-1");
    Request request = signUp(kNewMobile, cipher("abc123!x"));
    // Naming a recommender must not hinder the sign-up; the other requests leave this field empty.
    request["recommendName"] = "demo";
    const Json registered = registration(request);
    ASSERT_EQ(registered["error"], "-1") << registered.dump();

    const Json user = login(kNewMobile, "abc123!x");
    ASSERT_EQ(user["error"], "-1") << user.dump();
    EXPECT_EQ(user["username"], kNewMobile);
    EXPECT_EQ(user["mobile"], kNewMobile);
    // 10086 is the demo lender's id, which a new user must not be given.
    EXPECT_NE(user["id"], "10086");
    EXPECT_EQ(user["accountAmount"], "0.00");
    EXPECT_EQ(user["availableBalance"], "0.00");
    EXPECT_EQ(user["realName"], "");
    EXPECT_EQ(user["idcard"], "");
    EXPECT_EQ(user["vipStatus"], "0");
    EXPECT_EQ(user["headImg"], "/images/avatar.png");

    // Differs from the right password only in the case of the last letter.
    EXPECT_EQ(login(kNewMobile, "abc123!X")["error"], ServiceReply::kWrongLogin);
    EXPECT_EQ(login(kNewMobile, "demo1234")["error"], ServiceReply::kWrongLogin);
    // The demo lender is untouched.
    const Json demo = login("demo", "demo1234");
    EXPECT_EQ(demo["username"], "demo");
    EXPECT_EQ(demo["accountAmount"], "128650.50");

    // The phone is taken now, and the code was used up.
    expectRefused(registration(signUp(kNewMobile, cipher("other123"))), "该手机号已注册，请直接登录",
                  "again");
    // The first sign-up had used up the code, yet the refusal above speaks of the taken phone:
    // that check comes before the one for the code.
    EXPECT_EQ(account_.smsCode(kNewMobile), std::nullopt);

    // A second user gets an id of its own.
    ASSERT_EQ(smsCode("15012345678")["error"], "-1");
    // Six Chinese characters take 18 bytes in UTF-8. Accepting them shows that the limit of 6 to
    // 16 counts characters, not bytes.
    ASSERT_EQ(registration(signUp("15012345678", cipher("中文密码好记")))["error"], "-1");
    const Json second = login("15012345678", "中文密码好记");
    ASSERT_EQ(second["error"], "-1");
    EXPECT_NE(second["id"], user["id"]);
}

TEST_F(AccountOperationsTest, ARefusedSignUpRegistersNobodyAndKeepsTheCode) {
    ASSERT_EQ(smsCode(kNewMobile)["error"], "-1");
    // Gives the demo phone a valid code, so the row that tries to register it is refused for being
    // taken and not for lacking a code.
    ASSERT_EQ(smsCode(kDemoMobile)["error"], "-1");
    const std::string good = cipher("abc12345");

    struct Case {
        const char* name;
        // Fields to overwrite in a request that would otherwise succeed.
        std::map<std::string, std::string> changes;
        const char* message;
    };
    // Rows with another phone change the user name along with it, or the rule that both must agree
    // could answer instead. The lengths sit just outside the limits: "abc12" has 5 characters,
    // "abcdefgh123456789" has 8 + 9 = 17.
    const Case refused[] = {
        {"fixed-line number", {{"mobile", "01012345678"}, {"userName", "01012345678"}}, "手机号码格式不正确"},
        {"no phone", {{"mobile", ""}, {"userName", ""}}, "手机号码格式不正确"},
        {"user name not the phone", {{"userName", "13912345679"}}, "用户名须为注册手机号"},
        {"the demo login name", {{"userName", "demo"}}, "用户名须为注册手机号"},
        {"the demo lender's phone",
         {{"mobile", kDemoMobile}, {"userName", kDemoMobile}},
         "该手机号已注册，请直接登录"},
        {"no code sent to this phone",
         {{"mobile", "13700137000"}, {"userName", "13700137000"}},
         "请先获取短信验证码"},
        {"wrong code", {{"smsCode", "246811"}}, "短信验证码错误"},
        {"no code", {{"smsCode", ""}}, "短信验证码错误"},
        {"five characters", {{"password", cipher("abc12")}}, "密码须为6-16位字符，且不能包含空格"},
        {"seventeen characters",
         {{"password", cipher("abcdefgh123456789")}},
         "密码须为6-16位字符，且不能包含空格"},
        {"six spaces", {{"password", cipher("      ")}}, "密码须为6-16位字符，且不能包含空格"},
        {"a space inside", {{"password", cipher("abc 12345")}}, "密码须为6-16位字符，且不能包含空格"},
        {"password in the clear", {{"password", "abc12345"}}, "密码须为6-16位字符，且不能包含空格"},
        {"no password", {{"password", ""}}, "密码须为6-16位字符，且不能包含空格"},
    };
    for (const auto& c : refused) {
        Request request = signUp(kNewMobile, good);
        for (const auto& [key, value] : c.changes) request[key] = value;
        expectRefused(registration(request), c.message, c.name);
    }
    // This is the password of the unspoiled request, so a row that was refused but registered the
    // phone all the same would be found here.
    EXPECT_EQ(login(kNewMobile, "abc12345")["error"], ServiceReply::kWrongLogin);

    // Sixteen characters, the code still good.
    EXPECT_EQ(registration(signUp(kNewMobile, cipher("abcdefgh12345678")))["error"], "-1");
    // Logging in with all sixteen characters shows that the longest password allowed is kept
    // whole.
    EXPECT_EQ(login(kNewMobile, "abcdefgh12345678")["error"], "-1");
}

// A demo lender whose login name is itself a mobile number.
class PhoneNamedDemoTest : public AccountOperationsTest {
  protected:
    // Static because it runs before the base class is constructed, when there is no object to call
    // it on.
    static Json phoneNamed() {
        Json data = DataFiles(DataFiles::defaultDirectory()).account();
        // Changes only the name used to log in. The user name in the login reply stays "demo", as
        // the test below checks.
        data["name"] = "13600136000";
        return data;
    }
    PhoneNamedDemoTest() : AccountOperationsTest(phoneNamed()) {}
};

TEST_F(PhoneNamedDemoTest, TheDemoLoginNameCannotBeSignedUpAgain) {
    // A code is fetched first so that the refusal can only come from the name being taken.
    ASSERT_EQ(smsCode("13600136000")["error"], "-1");
    expectRefused(registration(signUp("13600136000", cipher("abc12345"))), "该手机号已注册，请直接登录",
                  "demo name");
    EXPECT_EQ(login("13600136000", "demo1234")["username"], "demo");
}

TEST_F(AccountOperationsTest, TheDemoLenderResetsItsPasswordByItsMobile) {
    ASSERT_EQ(smsCode(kDemoMobile)["error"], "-1");
    ASSERT_EQ(verification(kDemoMobile, kSmsCode)["error"], "-1");
    // this-> is needed because the new variable reset already hides the method of that name inside
    // its own initializer.
    const Json reset = this->reset(kDemoMobile, cipher("newpass88"));
    ASSERT_EQ(reset["error"], "-1") << reset.dump();

    EXPECT_EQ(login("demo", "newpass88")["error"], "-1");
    EXPECT_EQ(login("demo", "demo1234")["error"], ServiceReply::kWrongLogin);
    // The mobile is not a login name of the demo lender.
    EXPECT_EQ(login(kDemoMobile, "newpass88")["error"], ServiceReply::kWrongLogin);

    // Both the code and the verification were used up.
    expectRefused(this->reset(kDemoMobile, cipher("third333")), "请先完成手机验证", "reset again");
    // The message asks for a new code, although the value sent is the one that worked before: a
    // code serves for one completed reset.
    expectRefused(verification(kDemoMobile, kSmsCode), "请先获取短信验证码", "verify again");
    EXPECT_EQ(login("demo", "newpass88")["error"], "-1");
}

TEST_F(AccountOperationsTest, ASignedUpUserResetsItsPasswordToo) {
    ASSERT_EQ(smsCode(kNewMobile)["error"], "-1");
    ASSERT_EQ(registration(signUp(kNewMobile, cipher("first111")))["error"], "-1");
    // Registration used up the first code, so recovery has to ask for another.
    ASSERT_EQ(smsCode(kNewMobile)["error"], "-1");
    ASSERT_EQ(verification(kNewMobile, kSmsCode)["error"], "-1");
    ASSERT_EQ(reset(kNewMobile, cipher("second22"))["error"], "-1");

    EXPECT_EQ(login(kNewMobile, "second22")["error"], "-1");
    EXPECT_EQ(login(kNewMobile, "first111")["error"], ServiceReply::kWrongLogin);
    // The reset must touch only the account of the phone it names.
    EXPECT_EQ(login("demo", "demo1234")["error"], "-1");
}

TEST_F(AccountOperationsTest, RecoveryRefusesUnknownPhonesWrongCodesAndUnverifiedResets) {
    // The code sent to a phone nobody has cannot open a reset.
    ASSERT_EQ(smsCode(kNewMobile)["error"], "-1");
    // The right code was sent to this phone, so the refusal shows that verification also looks for
    // a registered user. Sending a code does not: the request above succeeded.
    expectRefused(verification(kNewMobile, kSmsCode), "该手机号未注册", "verify unknown phone");
    expectRefused(verification("", kSmsCode), "该手机号未注册", "verify no phone");
    expectRefused(reset(kNewMobile, cipher("abc12345")), "该手机号未注册", "reset unknown phone");

    expectRefused(reset(kDemoMobile, cipher("abc12345")), "请先完成手机验证", "reset before verifying");
    // The value is right but has not been sent to this phone yet, so it does not count.
    expectRefused(verification(kDemoMobile, kSmsCode), "请先获取短信验证码", "verify before a code");
    ASSERT_EQ(smsCode(kDemoMobile)["error"], "-1");
    // Wrong attempts do not use up the code: the same code verifies successfully further down.
    expectRefused(verification(kDemoMobile, "135790"), "短信验证码错误", "wrong code");
    expectRefused(verification(kDemoMobile, ""), "短信验证码错误", "no code");
    // A failed verification must not open the reset.
    expectRefused(reset(kDemoMobile, cipher("abc12345")), "请先完成手机验证", "reset after a wrong code");

    ASSERT_EQ(verification(kDemoMobile, kSmsCode)["error"], "-1");
    // A refused password keeps the verification for the next try.
    for (const char* bad : {"abc12", "abc 12345", "abcdefgh123456789"}) {
        expectRefused(reset(kDemoMobile, cipher(bad)), "密码须为6-16位字符，且不能包含空格", bad);
    }
    // The same eight characters are accepted once enciphered, two steps below, so it is the
    // missing encipherment that is refused here.
    expectRefused(reset(kDemoMobile, "abc12345"), "密码须为6-16位字符，且不能包含空格", "clear text");
    // The old password still works, so none of the refused resets changed anything.
    EXPECT_EQ(login("demo", "demo1234")["error"], "-1");
    EXPECT_EQ(reset(kDemoMobile, cipher("abc12345"))["error"], "-1");
    EXPECT_EQ(login("demo", "abc12345")["error"], "-1");
}

}  // namespace
}  // namespace account_operations_test
}  // namespace standin

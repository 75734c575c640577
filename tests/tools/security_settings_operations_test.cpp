// The deal password (103, 104), the safe e-mail (109, 110), binding the safe
// phone (7) and the push choices (155, 156) against the shipped demo data,
// with the server's clock in the test's hand.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "app/app_delegate.h"
#include "code_verification_operation.h"
#include "common/encrypt_des.h"
#include "data_files.h"
#include "deal_password_operations.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/view.h"
#include "kit/ui/window.h"
#include "login_operation.h"
#include "operation_registry.h"
#include "push_settings_operations.h"
#include "safe_email_operations.h"
#include "safe_phone_binding_operation.h"
#include "safe_phone_operations.h"
#include "screen/base_navigation_vc.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "security/setting_view_controller.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"
#include "wire_cipher.h"

namespace standin {
namespace security_settings_operations_test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kDemoLender = "10086";
constexpr const char* kDemoPhone = "13800138000";
// The smsCode of the shipped demo account. Tests send it as the right code, and 111111 as a wrong
// one.
constexpr const char* kCode = "246810";

// The operations work on one account and, except for login and push choices, are given one clock,
// so a step passed through one operation can open another. Operation 4 sends a code, 5 checks it,
// and 103, 104, 110 and 7 then look at what has been passed and use it up when they succeed.
class SecuritySettingsTest : public ::testing::Test {
  protected:
    SecuritySettingsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_) {
        // Captures this and not a copy of now_, so each call reads the current value and a test
        // can move time for all these operations at once by changing now_.
        const auto clock = [this] { return now_; };
        registry_.add(LoginOperation::kCode, LoginOperation());
        registry_.add(CodeVerificationOperation::kCode, CodeVerificationOperation(clock));
        SafePhoneOperations(kDemoLender, clock).addTo(registry_);
        DealPasswordOperations(kDemoLender, cipher_, clock).addTo(registry_);
        SafeEmailOperations(kDemoLender, "demo@example.com", clock).addTo(registry_);
        registry_.add(SafePhoneBindingOperation::kCode, SafePhoneBindingOperation(kDemoLender, clock));
        PushSettingsOperations(kDemoLender).addTo(registry_);
    }

    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    bool ok(const Json& reply) const { return reply["error"] == "-1"; }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
    // calling test is marked as failed but runs on.
    void sendCode(const std::string& phone = kDemoPhone) {
        ASSERT_TRUE(ok(call({{"OPT", "4"}, {"cellPhone", phone}})));
    }
    Json checkCode() { return call({{"OPT", "5"}, {"cellPhone", kDemoPhone}, {"randomCode", kCode}}); }
    // Records the answers directly on the account at the current now_, which spares the tests a
    // round of questions and starts the ten minutes at a known moment.
    void answeredQuestions() { account_.securityChecks().passed(SecurityChecks::Step::SafeQuestions, now_); }
    // Builds a complete request for 103, which sets the deal password, or 104, which changes it
    // and so also needs the current one. The overrides go in last, so a case can blank even
    // currentdealpwd. The code and the steps before it are left to the caller.
    Json deal(const std::string& opt, const std::map<std::string, std::string>& overrides = {}) {
        std::map<std::string, std::string> values{{"OPT", opt},
                                                  {"body", ""},
                                                  {"id", kDemoLender},
                                                  {"newdealpwd", cipher_.encrypt("246802")},
                                                  {"cellPhone", kDemoPhone},
                                                  {"randomCode", kCode}};
        if (opt == "104") values["currentdealpwd"] = cipher_.encrypt("135790");
        for (const auto& [key, value] : overrides) values[key] = value;
        return call(values);
    }

    // A fixed moment 1000 hours after the clock's epoch, which moves only when a test moves it.
    // That leaves room to go back as well as forward.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point{} + 1000h;
    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
};

TEST_F(SecuritySettingsTest, TheDemoStartsWithTheDealPasswordOfItsData) {
    EXPECT_TRUE(account_.hasDealPassword());
    EXPECT_TRUE(account_.isDealPassword(cipher_.encrypt("135790")));
    // An empty value must not match, or a request that leaves the password out could pass for one
    // that knows it.
    EXPECT_FALSE(account_.isDealPassword(""));
}

TEST_F(SecuritySettingsTest, AChangeNeedsTheCurrentPasswordAndTheCodeOfTheSafePhone) {
    // Each row spoils one thing in a good change. The second row has no overrides at all: its
    // request is right in every field, and it fails only because no code was sent before it.
    const struct {
        std::map<std::string, std::string> overrides;
        bool sendCodeFirst;
        const char* refusal;
    } cases[] = {
        {{{"id", "10087"}}, true, "请先登录"},
        {{}, false, "验证码错误"},
        {{{"cellPhone", "13912345678"}}, true, "手机号码与安全手机不符"},
        {{{"randomCode", "111111"}}, true, "验证码错误"},
        {{{"currentdealpwd", ""}}, true, "原交易密码错误"},
        {{{"newdealpwd", cipher_.encrypt("12345")}}, true, "密码须为6-16位字符，且不能包含空格"},
    };
    for (const auto& c : cases) {
        if (c.sendCodeFirst) sendCode();
        EXPECT_EQ(deal("104", c.overrides)["msg"], c.refusal) << c.refusal;
        // Clears the code between rows. Without this, the code sent for the first row could still
        // be valid in the second, which expects to find none.
        account_.forgetSmsCode(kDemoPhone);
    }
    EXPECT_TRUE(account_.isDealPassword(cipher_.encrypt("135790")));

    // The same request as in the second row above, but now with a code sent first, so this time it
    // is accepted.
    sendCode();
    EXPECT_TRUE(ok(deal("104")));
    EXPECT_TRUE(account_.isDealPassword(cipher_.encrypt("246802")));
    EXPECT_FALSE(account_.isDealPassword(cipher_.encrypt("135790")));
    // The code is used up.
    EXPECT_EQ(deal("104", {{"currentdealpwd", cipher_.encrypt("246802")}})["msg"], "验证码错误");
}

TEST_F(SecuritySettingsTest, SettingFollowsTheCodeCheckAndTheAnswersWithinTenMinutesOnce) {
    sendCode();
    // Having been sent a code is not enough: it must first be checked through operation 5, so 103
    // is refused at this point.
    EXPECT_EQ(deal("103")["msg"], "请先验证安全手机");
    ASSERT_TRUE(ok(checkCode()));
    // The request for 103 carries a code of its own besides the earlier check, so another one is
    // sent. The refusal below is then about the answers and not about a missing code.
    sendCode();
    // A deal password exists: the safety answers come first too.
    EXPECT_EQ(deal("103")["msg"], "请先回答安全问题");
    answeredQuestions();
    // Both steps were passed at the same moment and are now eleven minutes old. The refusal names
    // the phone, as that check comes before the one for the answers.
    now_ += 11min;
    EXPECT_EQ(deal("103")["msg"], "请先验证安全手机");

    ASSERT_TRUE(ok(checkCode()));
    answeredQuestions();
    // Nine minutes keep both steps inside their ten. The code is sent after the clock has moved,
    // so its own age plays no part in the result.
    now_ += 9min;
    sendCode();
    EXPECT_TRUE(ok(deal("103")));
    EXPECT_TRUE(account_.isDealPassword(cipher_.encrypt("246802")));
    // The clock has not moved since the success and a new code is at hand, so this refusal comes
    // from the step having been used up, not from its age.
    sendCode();
    EXPECT_EQ(deal("103")["msg"], "请先验证安全手机");
}

TEST_F(SecuritySettingsTest, AFirstPasswordNeedsOnlyTheCodeCheck) {
    Json data = data_.account();
    // Without this member the account starts with no deal password, the state of a lender who has
    // never set one.
    data.erase("dealPassword");
    // The account is replaced in place. The registry can stay as it is, because call() hands
    // account_ to the operation each time.
    account_ = DemoAccount(data, data_.bids(), cipher_);
    sendCode();
    ASSERT_TRUE(ok(checkCode()));
    sendCode();
    // answeredQuestions() is not called in this test. With no password to protect yet, the code
    // check alone is enough, unlike in the test above.
    EXPECT_TRUE(ok(deal("103")));
    EXPECT_TRUE(account_.hasDealPassword());
}

TEST_F(SecuritySettingsTest, ANewEmailFollowsTheAnswersAndWaitsForActivation) {
    EXPECT_EQ(call({{"OPT", "109"}, {"id", "10087"}})["msg"], "请先登录");
    // Status "1" is the activated address of the demo data. After a new address is saved the
    // status reads "0" until it is activated.
    Json status = call({{"OPT", "109"}, {"id", kDemoLender}});
    EXPECT_EQ(status["emailaddress"], "demo@example.com");
    EXPECT_EQ(status["status"], "1");
    const auto save = [this](const std::string& address) {
        return call({{"OPT", "110"}, {"id", kDemoLender}, {"emailaddress", address}});
    };
    EXPECT_EQ(save("new@example.com")["msg"], "请先回答安全问题");
    answeredQuestions();
    // The malformed address is refused without using up the answers, since the next save goes
    // through without answering again.
    EXPECT_EQ(save("not an address")["msg"], "请输入正确的邮箱地址");
    EXPECT_TRUE(ok(save("new@example.com")));
    status = call({{"OPT", "109"}, {"id", kDemoLender}});
    EXPECT_EQ(status["emailaddress"], "new@example.com");
    EXPECT_EQ(status["status"], "0");
    // Only a successful save uses up the answers, so a second new address needs them anew.
    EXPECT_EQ(save("other@example.com")["msg"], "请先回答安全问题");
}

TEST_F(SecuritySettingsTest, BindingAPhoneFollowsTheAnswersAndTheNewNumbersCode) {
    const auto bind = [this](const std::string& phone, const std::string& code) {
        return call({{"OPT", "7"}, {"id", kDemoLender}, {"cellPhone", phone}, {"randomCode", code}});
    };
    // The code goes to the number that is to be bound, not to the present safe phone, which shows
    // that the lender holds the new number.
    sendCode("13912345678");
    EXPECT_EQ(bind("13912345678", kCode)["msg"], "请先回答安全问题");
    answeredQuestions();
    // Neither this refusal nor the next uses up the answers or the code that was sent: the bind
    // after them succeeds with both.
    EXPECT_EQ(bind("12345", kCode)["msg"], "请输入有效的手机号码");
    EXPECT_EQ(bind("13912345678", "111111")["msg"], "验证码错误");
    EXPECT_TRUE(ok(bind("13912345678", kCode)));
    EXPECT_EQ(account_.safePhone(), "13912345678");
    // Operation 111 must report the new number too, so it has to read the account and not the
    // number the demo data began with.
    EXPECT_EQ(call({{"OPT", "111"}, {"id", kDemoLender}})["phoneNum"], "13912345678");
    // The second number has a good code of its own, which leaves the used-up answers as the only
    // reason for the refusal.
    sendCode("13712345678");
    EXPECT_EQ(bind("13712345678", kCode)["msg"], "请先回答安全问题");
}

TEST_F(SecuritySettingsTest, PushChoicesAreStoredForTheNextRead) {
    Json read = call({{"OPT", "156"}, {"userId", kDemoLender}});
    // The choices are read back as numbers, although 155 takes them as text.
    EXPECT_EQ(read["investPush"], 1);
    EXPECT_EQ(read["billPush"], 1);
    EXPECT_EQ(read["activityPush"], 1);
    EXPECT_EQ(call({{"OPT", "156"}, {"userId", ""}})["msg"], "请先登录");
    // Only billPush is out of range here, as a choice must be "0" or "1". One bad value is enough
    // to refuse the whole request.
    EXPECT_FALSE(ok(call({{"OPT", "155"},
                          {"userId", kDemoLender},
                          {"investPush", "1"},
                          {"billPush", "2"},
                          {"activityPush", "0"}})));
    EXPECT_TRUE(ok(call({{"OPT", "155"},
                         {"userId", kDemoLender},
                         {"investPush", "1"},
                         {"billPush", "0"},
                         {"activityPush", "0"}})));
    read = call({{"OPT", "156"}, {"userId", kDemoLender}});
    EXPECT_EQ(read["investPush"], 1);
    EXPECT_EQ(read["billPush"], 0);
    EXPECT_EQ(read["activityPush"], 0);
}

// The screens against the running stand-in, as the browser shows them.
class SecuritySettingsScreens : public testing::StandInTestCase {
  protected:
    // Resets the shared application first, so nothing from an earlier test is left in it. The
    // lender is logged in and handed to the delegate before the window is shown, so the screens
    // find a user from the start. isPayPasswordStatus matches the demo data, which has a deal
    // password.
    SecuritySettingsScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        user->userId = kDemoLender;
        user->userName = "demo";
        user->isPayPasswordStatus = true;
        app->userInfo = user;
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~SecuritySettingsScreens() override {
        // The field typed into last would keep the focus, and so the keyboard
        // up over the next test's screens, for as long as anything holds it.
        if (const auto focused = kit::View::currentFirstResponder()) focused->resignFirstResponder();
        kit::Application::shared().reset();
    }

    // The client and its task can both be null until a request has begun, so they are tested first
    // and such a request counts as not finished.
    static bool finished(const std::shared_ptr<mw::NetWorkClient>& client) {
        return client && client->dataTask && client->dataTask->isFinished();
    }
    std::string tenderWith(const std::string& password) {
        const testing::Answer answer =
            call({{"OPT", "16"},
                  {"body", ""},
                  {"amount", "100"},
                  {"borrowId", "2003"},
                  {"rateIncrease", ""},
                  {"dealPwd", mw::encryptDES::encrypt3DES(password, keys().cipherKey)},
                  {"userId", kDemoLender}});
        return answer.json.value("msg", std::string());
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<mw::UserInfo> user = kit::make<mw::UserInfo>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> centre = kit::make<kit::ViewController>();
    // Built from centre, so it must be declared after it. centre is the root screen that a
    // finished screen returns to.
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(centre);
    kit::testing::Driver driver;
};

TEST_F(SecuritySettingsScreens, AChangedDealPasswordIsTheOneTheTenderChecksNext) {
    auto screen = kit::make<mw::SetNewDealPassWordViewController>();
    // These two are set before the push, so that the screen already knows it is changing an
    // existing password when it loads.
    screen->ispayPasswordStatus = true;
    screen->statuStr = mw::SetNewDealPassWordViewController::kPushedStatus;
    navigation->pushViewController(screen, false);
    // The safe phone arrives from the server after the screen has opened. The button that asks for
    // a code is tapped only once the number is there.
    ASSERT_TRUE(waitFor([&] { return screen->safePhone.has_value(); }));
    ASSERT_TRUE(driver.tap(screen->verifyBtn));
    // Waits until the request for the code has ended. Otherwise the submit could reach the server
    // before a code had been sent.
    ASSERT_TRUE(waitFor([&] { return finished(screen->requestClient); }));
    ASSERT_TRUE(driver.type(screen->oldPass, "135790"));
    ASSERT_TRUE(driver.type(screen->nPassWord, "246802"));
    ASSERT_TRUE(driver.type(screen->verificationPassword, "246802"));
    ASSERT_TRUE(driver.type(screen->verificationPCode, kCode));
    ASSERT_TRUE(driver.tap(screen->submitBtn));
    // Coming back to the root screen is the sign of success. If it never happens, the banner's
    // text is printed, as it may tell why.
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == centre; })) << driver.banner().text;
    // The tender is another operation than the one the screen used, so these two lines show that
    // the new password reached the account itself: the old one is refused and the new one
    // accepted.
    EXPECT_EQ(tenderWith("135790"), "交易密码错误");
    EXPECT_EQ(tenderWith("246802"), "投标成功");
}

TEST_F(SecuritySettingsScreens, ASwitchTurnedOffIsReadBackOff) {
    auto screen = kit::make<mw::SettingViewController>();
    navigation->pushViewController(screen, false);
    // Until the stored choices have been read, the switches may not show them, so looking at one
    // or tapping it earlier would prove little.
    ASSERT_TRUE(waitFor([&] { return screen->hasRead; }));
    // The switch at index 1 stands for billPush. It must begin as on, or the tap would turn it on
    // instead of off.
    ASSERT_TRUE(screen->switches[1]->isOn());
    ASSERT_TRUE(driver.tap(screen->switches[1]));
    ASSERT_TRUE(waitFor([&] { return driver.banner().visible; }));
    EXPECT_EQ(driver.banner().text, "设置成功");
    // Reads the choices from the server and not from the screen, which could show the switch as
    // off without having stored it. investPush is looked at too, as saving one choice must leave
    // the others alone.
    const testing::Answer read = call({{"OPT", "156"}, {"body", ""}, {"userId", kDemoLender}});
    EXPECT_EQ(read.json["billPush"], 0);
    EXPECT_EQ(read.json["investPush"], 1);
}

}  // namespace
}  // namespace security_settings_operations_test
}  // namespace standin

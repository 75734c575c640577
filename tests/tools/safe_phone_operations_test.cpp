// The demo lender's safe phone (111) and moving it (4, 175, 172, 171) against
// the shipped demo data, with the server's clock in the test's hand.

#include "safe_phone_operations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "app/app_delegate.h"
#include "data_files.h"
#include "demo_account.h"
#include "key_settings.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "login_operation.h"
#include "operation_registry.h"
#include "screen/base_navigation_vc.h"
#include "security/change_phone_vc.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "user/user_info.h"
#include "wire_cipher.h"

namespace standin {
namespace safe_phone_operations_test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kDemoLender = "10086";
constexpr const char* kDemoPhone = "13800138000";
constexpr const char* kNewPhone = "13912345678";
// Accepted for the old number and the new one alike, so the tests tell codes apart by the number
// they were sent to and by whether they were already used.
constexpr const char* kCode = "246810";

class SafePhoneOperationsTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, and account_ takes data_ and cipher_, so those
    // two must stay declared before it. GoogleTest builds a new fixture for each test, so each
    // starts with its own account object.
    SafePhoneOperationsTest()
        : data_(DataFiles::defaultDirectory()),
          cipher_(KeySettings::load(KeySettings::defaultFile()).cipherKey),
          account_(data_.account(), data_.bids(), cipher_) {
        registry_.add(LoginOperation::kCode, LoginOperation());
        // The lambda reads now_ through this at the time of each call, so a test that adds to now_
        // moves the server's clock for the requests that follow.
        SafePhoneOperations(kDemoLender, [this] { return now_; }).addTo(registry_);
    }

    // Picks the operation by its OPT value and runs it on the shared account. The result of find
    // is dereferenced without a check, so OPT must be one that the constructor registered.
    Json call(const std::map<std::string, std::string>& values) {
        const ServiceQuery query = ServiceQuery::of(values);
        return (*registry_.find(query.value("OPT")))(query, account_);
    }
    Json reading(const std::string& userId = kDemoLender) {
        return call({{"OPT", "111"}, {"body", ""}, {"id", userId}});
    }
    Json currentCode(const std::string& phone) { return call({{"OPT", "4"}, {"cellPhone", phone}}); }
    Json proof(const std::string& code, const std::string& phone = kDemoPhone,
               const std::string& userId = kDemoLender) {
        return call({{"OPT", "175"}, {"userId", userId}, {"oldMobile", phone}, {"code", code}});
    }
    Json newCode(const std::string& phone, const std::string& userId = kDemoLender) {
        return call({{"OPT", "172"}, {"cellPhone", phone}, {"userId", userId}});
    }
    // The code here is the one sent to the new number. That the old number was proved is not part
    // of the request; the server's side remembers it from an earlier 175.
    Json change(const std::string& code, const std::string& newPhone = kNewPhone,
                const std::string& oldPhone = kDemoPhone, const std::string& userId = kDemoLender) {
        return call({{"OPT", "171"},
                     {"userId", userId},
                     {"oldMobile", oldPhone},
                     {"newMobile", newPhone},
                     {"code", code}});
    }
    // Logs in with the enciphered password and picks the number out of the reply, so a test can
    // compare what a login carries with what 111 reports.
    Json loginMobile() {
        return call({{"OPT", "1"}, {"name", "demo"}, {"pwd", cipher_.encrypt("demo1234")}})["mobile"];
    }
    // The whole way to the change request: both codes sent, the old number proved.
    void proveAndSendNewCode() {
        ASSERT_EQ(currentCode(kDemoPhone)["error"], "-1");
        ASSERT_EQ(proof(kCode)["error"], "-1");
        ASSERT_EQ(newCode(kNewPhone)["error"], "-1");
    }
    static void expectRefused(const Json& reply, const std::string& message) {
        EXPECT_EQ(reply["error"], ServiceReply::kRefused) << reply.dump();
        EXPECT_EQ(reply["msg"], message) << reply.dump();
    }

    DataFiles data_;
    WireCipher cipher_;
    DemoAccount account_;
    OperationRegistry registry_;
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::time_point(1720000000s);
};

TEST_F(SafePhoneOperationsTest, TheReadingShowsTheDemoLendersPhoneAsBoundAndNobodyElses) {
    const Json reply = reading();
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["phoneNum"], kDemoPhone);
    EXPECT_EQ(reply["status"], "1");
    expectRefused(reading("20001"), "请先登录");
    expectRefused(reading(""), "请先登录");
}

TEST_F(SafePhoneOperationsTest, TheWholeChangeMovesTheNumberForTheReadingAndTheNextLogin) {
    proveAndSendNewCode();
    const Json reply = change(kCode);
    EXPECT_EQ(reply["error"], "-1");
    EXPECT_EQ(reply["msg"], "修改成功");
    // The reading and the login are separate operations on one account, so asking both shows that
    // the number was stored there and not just confirmed by 171.
    EXPECT_EQ(reading()["phoneNum"], kNewPhone);
    EXPECT_EQ(loginMobile(), kNewPhone);
    // The old number is free now; the new one belongs to the account.
    EXPECT_EQ(newCode(kDemoPhone)["error"], "-1");
    expectRefused(newCode(kNewPhone), "该手机号码已被使用");
}

TEST_F(SafePhoneOperationsTest, ACodeCountsOnlyForTheNumberItWasSentToAndOnlyOnce) {
    // No code sent yet.
    expectRefused(proof(kCode), "验证码错误");
    // A code sent to another number proves nothing about this one.
    ASSERT_EQ(currentCode("13700000000")["error"], "-1");
    expectRefused(proof(kCode), "验证码错误");
    ASSERT_EQ(currentCode(kDemoPhone)["error"], "-1");
    expectRefused(proof("123456"), "验证码错误");
    // Sent as typed: blanks around the code are not the code.
    expectRefused(proof(std::string(" ") + kCode + " "), "验证码错误");
    // The wrong code and the padded one have not spent the code that was sent: it is still good
    // for this try.
    EXPECT_EQ(proof(kCode)["error"], "-1");
    // Used up.
    expectRefused(proof(kCode), "验证码错误");
}

TEST_F(SafePhoneOperationsTest, RequestsThatBreakTheRulesAreRefusedAndMoveNothing) {
    // A live code is in place first, so the next two refusals come from the user id and the
    // number, not from a missing code.
    ASSERT_EQ(currentCode(kDemoPhone)["error"], "-1");
    expectRefused(proof(kCode, kDemoPhone, "20001"), "请先登录");
    expectRefused(proof(kCode, "13700000000"), "原手机号码不正确");
    expectRefused(currentCode("1380013800"), "请输入有效的手机号码");
    expectRefused(newCode(kNewPhone, ""), "请先登录");
    expectRefused(newCode("12345678901"), "请输入有效的手机号码");
    expectRefused(newCode(kDemoPhone), "该手机号码已被使用");

    proveAndSendNewCode();
    // From here each change differs from an acceptable request in one value, so each message
    // points at one rule: the user, the old number, the code, the number the code was sent to, and
    // the form of the new number.
    expectRefused(change(kCode, kNewPhone, kDemoPhone, "20001"), "请先登录");
    expectRefused(change(kCode, kNewPhone, "13700000000"), "原手机号码不正确");
    expectRefused(change("000000"), "验证码错误");
    expectRefused(change(kCode, "13700000000"), "验证码错误");
    expectRefused(change(kCode, "abc"), "请输入有效的手机号码");
    EXPECT_EQ(reading()["phoneNum"], kDemoPhone);
    EXPECT_EQ(loginMobile(), kDemoPhone);
}

TEST_F(SafePhoneOperationsTest, TheChangeNeedsAProofOfTheOldNumberMinutesBeforeAndUsesItUp) {
    // Without a proof, the new number's code is not enough.
    ASSERT_EQ(newCode(kNewPhone)["error"], "-1");
    expectRefused(change(kCode), "请先验证原手机号码");

    // A proof ten minutes old still counts; one a second older does not.
    ASSERT_EQ(currentCode(kDemoPhone)["error"], "-1");
    ASSERT_EQ(proof(kCode)["error"], "-1");
    now_ += 10min + 1s;
    expectRefused(change(kCode), "请先验证原手机号码");

    ASSERT_EQ(currentCode(kDemoPhone)["error"], "-1");
    ASSERT_EQ(proof(kCode)["error"], "-1");
    now_ += 10min;
    // The new number's code was asked for once, before both waits, so it is 20 minutes and 1
    // second old here. Neither its age nor the two refused changes have made it invalid.
    EXPECT_EQ(change(kCode)["error"], "-1");

    // Moving on again needs a new proof of the number now held.
    ASSERT_EQ(newCode("13700000000")["error"], "-1");
    // The account now holds kNewPhone, so that is passed as the old number. With the default
    // kDemoPhone the old number would be wrong as well, and the test could not single out the
    // missing proof.
    expectRefused(change(kCode, "13700000000", kNewPhone), "请先验证原手机号码");
}

// ---- The client's screens against the stand-in server

class SafePhoneScreens : public testing::StandInTestCase {
  protected:
    // Application::shared() outlives a single test, so it is reset here and again in the
    // destructor. The user is filled in by hand in place of a login, and the window is shown last,
    // once the delegate and the root controller are set.
    SafePhoneScreens() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        user->userId = kDemoLender;
        user->userName = "demo";
        user->mobile = kDemoPhone;
        app->userInfo = user;
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~SafePhoneScreens() override { kit::Application::shared().reset(); }

    // The task is empty until a request starts, hence the first condition. True means that the
    // request has ended, not that the server agreed to it.
    static bool finished(const std::shared_ptr<mw::NetWorkClient>& client) {
        return client->dataTask && client->dataTask->isFinished();
    }

    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<mw::UserInfo> user = kit::make<mw::UserInfo>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> centre = kit::make<kit::ViewController>();
    std::shared_ptr<mw::BaseNavigationVC> navigation = kit::make<mw::BaseNavigationVC>(centre);
    kit::testing::Driver driver;
};

TEST_F(SafePhoneScreens, TheDemoCodeMovesTheSafePhoneThroughBothScreens) {
    auto first = kit::make<mw::SetSafePhoneNumViewController>();
    navigation->pushViewController(first, false);
    ASSERT_TRUE(driver.tap(first->verifyBtn));
    ASSERT_TRUE(waitFor([&] { return finished(first->requestClient); }));
    ASSERT_TRUE(driver.type(first->verificationCode, kCode));
    ASSERT_TRUE(driver.tap(first->sureBtn));
    ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 3; }));
    auto second = std::dynamic_pointer_cast<mw::ChangePhoneVC>(navigation->topViewController());
    ASSERT_NE(second, nullptr);

    ASSERT_TRUE(driver.type(second->phoneTextF, kNewPhone));
    ASSERT_TRUE(driver.tap(second->verifyBtn));
    ASSERT_TRUE(waitFor([&] { return finished(second->requestClient); }));
    EXPECT_FALSE(driver.banner().visible) << driver.banner().text;
    ASSERT_TRUE(driver.type(second->verificationPCode, kCode));
    ASSERT_TRUE(driver.tap(second->sureBtn));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == centre; }));
    // This is the client's own copy of the number. The request after it asks the server directly,
    // so the test covers both sides of the change.
    EXPECT_EQ(user->mobile, kNewPhone);

    const testing::Answer reading = call({{"OPT", "111"}, {"body", ""}, {"id", kDemoLender}});
    EXPECT_EQ(reading.json["phoneNum"], kNewPhone);
}

}  // namespace
}  // namespace safe_phone_operations_test
}  // namespace standin

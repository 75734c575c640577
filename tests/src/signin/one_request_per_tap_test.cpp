#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/encoding.h"
#include "kit/foundation/user_defaults.h"
#include "kit/ui/application.h"
#include "kit/ui/image_codec.h"
#include "signin/activation_view_controller.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "signin/retrieve_three_view_controller.h"
#include "src/common/one_request_per_tap_fixture.h"
#include "src/common/text_entry.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

constexpr const char* kPhone = "13800138000";

kit::Json captchaReply() {
    kit::Bitmap bitmap;
    bitmap.width = 8;
    bitmap.height = 4;
    bitmap.rgba.assign(8 * 4 * 4, 180);
    return {{"error", "-1"}, {"img", kit::base64Encode(*kit::encodeJpeg(bitmap, 0.9))}, {"randomId", "R-1"}};
}

// Each screen pushed, as its opener pushes it, onto a container of its own in
// the key window, with a logged-in user for the screens that need one.
class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() {
        kit::Application::shared().setOpenableSchemes({"https"});
        app->userInfo->userId = "1024";
        app->userInfo->userName = "alice";
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        acceptedReply = {{"error", "-1"}, {"msg", "ok"}};
        refusedReply = {{"error", "-3"}, {"msg", "refused"}};
    }

    // The countdowns of the screen before run out.
    void resetRow() override { advance(130); }

    void fillRegistration(const std::string& code) {
        auto registration = screenAs<RegistrationViewController>();
        ASSERT_TRUE(testing::enterText(driver, registration->phoneWindow, kPhone));
        ASSERT_TRUE(testing::enterText(driver, registration->passWindow, "pa55word"));
        ASSERT_TRUE(testing::enterText(driver, registration->photoCode, "x7k2"));
        ASSERT_TRUE(testing::enterText(driver, registration->verificationPCode, code));
    }
    void fillVerification(const std::string& code) {
        auto verification = screenAs<RetrievePasswordViewController>();
        ASSERT_TRUE(testing::enterText(driver, verification->phoneWindow, kPhone));
        ASSERT_TRUE(testing::enterText(driver, verification->photoCode, "x7k2"));
        ASSERT_TRUE(testing::enterText(driver, verification->verificationWindow, code));
    }
};

std::shared_ptr<kit::ViewController> makeRegistration() {
    auto registration = kit::make<RegistrationViewController>();
    registration->isShowBackBtn = true;
    return registration;
}
std::shared_ptr<kit::ViewController> makeVerification() {
    return kit::make<RetrievePasswordViewController>();
}

// Every action here changes the server's records (a text sent, an account
// made, a code used up, a password reset, a mail sent), and none of the
// screens has a load that reads that back: after a lost reply the action
// works again only on the screen opened anew.
std::vector<OneRequestPerTapTest::Screen> screens() {
    const OneRequestPerTapTest::Screen rows[] = {
        {.name = "sign-up, the SMS code",
         .make = makeRegistration,
         .loads = {{"180", captchaReply()}},
         .fill = [](auto& t) { t.fillRegistration(""); },
         .tap =
             [](auto& t) {
                 return t.driver.tap(t.template screenAs<RegistrationViewController>()->verifyBtn);
             },
         .operations = {"179"}},
        // Accepted, the registration signs the user in and then leaves.
        {.name = "sign-up, the registration",
         .make = makeRegistration,
         .loads = {{"180", captchaReply()}},
         .fill = [](auto& t) { t.fillRegistration("246810"); },
         .tap = [](auto& t) { return t.driver.tapButton("同意用户协议并创建帐号"); },
         .operations = {"2"},
         .leavesAfter = 0.0},
        {.name = "recovery, the SMS code",
         .make = makeVerification,
         .loads = {{"180", captchaReply()}},
         .fill = [](auto& t) { t.fillVerification(""); },
         .tap =
             [](auto& t) {
                 return t.driver.tap(t.template screenAs<RetrievePasswordViewController>()->verificationBtn);
             },
         .operations = {"179"}},
        {.name = "recovery, 下一步",
         .make = makeVerification,
         .loads = {{"180", captchaReply()}},
         .fill = [](auto& t) { t.fillVerification("246810"); },
         .tap = [](auto& t) { return t.driver.tapButton("下一步"); },
         .operations = {"5"}},
        {.name = "recovery, the new password",
         .make =
             [] {
                 kit::UserDefaults::standard().setString("phone", kPhone);
                 return kit::make<RetrieveThreeViewController>();
             },
         .fill =
             [](auto& t) {
                 ASSERT_TRUE(t.driver.type(t.template screenAs<RetrieveThreeViewController>()->passWindow,
                                           "n3wpass"));
             },
         .tap = [](auto& t) { return t.driver.tapButton("确定"); },
         .operations = {"6"},
         .leavesAfter = RetrieveThreeViewController::kPopDelay},
        {.name = "activation mail",
         .make = [] { return kit::make<ActivationViewController>(); },
         .loads = {{"3", {{"error", "-1"}, {"email", "alice@example.com"}}}},
         .tap = [](auto& t) { return t.driver.tapButton("发送激活邮件"); },
         .operations = {"25"}},
    };
    return {std::begin(rows), std::end(rows)};
}

// An impatient second tap, before the first one's request is answered, sends
// nothing; a refused request leaves the action usable, and once an accepted
// one is taking the screen away nothing more goes out.
TEST_F(OneRequestPerTapTest, ATapSendsItsOperationOnceUntilTheRequestEnds) {
    for (const auto& screen : screens()) expectOneRequestPerTap(screen);
}

// Its reply lost, covered, timed out or cut off after the server acted: the
// action stays shut until the screen is opened anew.
TEST_F(OneRequestPerTapTest, ALostReplyKeepsTheActionShutUntilTheScreenIsOpenedAnew) {
    for (const auto& screen : screens()) expectLostReplyKeepsTheActionShut(screen);
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw

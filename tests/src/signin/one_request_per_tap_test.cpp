#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "common/hud_manager.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "signin/activation_view_controller.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "signin/retrieve_three_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace one_request_per_tap_test {

constexpr const char* kAccepted = R"({"error": "-1", "msg": "ok"})";
constexpr const char* kRefused = R"({"error": "-3", "msg": "refused"})";
constexpr const char* kPhone = "13800138000";

std::string captchaReply() {
    kit::Bitmap bitmap;
    bitmap.width = 8;
    bitmap.height = 4;
    bitmap.rgba.assign(8 * 4 * 4, 180);
    const kit::Json reply = {
        {"error", "-1"}, {"img", kit::base64Encode(*kit::encodeJpeg(bitmap, 0.9))}, {"randomId", "R-1"}};
    return reply.dump();
}

// Each screen pushed, as its opener pushes it, onto a container of its own in
// the key window, with a logged-in user for the screens that need one.
class OneRequestPerTapTest : public testing::NetTestCase {
  protected:
    OneRequestPerTapTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::Application::shared().setOpenableSchemes({"https"});
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        app->userInfo->userName = "alice";
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->makeKeyAndVisible();
    }
    ~OneRequestPerTapTest() override {
        settle();
        HUDManager::reset();
        kit::Application::shared().reset();
    }

    void open(const std::shared_ptr<kit::ViewController>& screen) {
        settle();
        navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, false);
        drain();
    }
    // What the screen before left behind: its requests, alerts, banner and countdowns.
    void settle() {
        transport->abandonPending();
        kit::AlertView::reset();
        advance(130);
        kit::Banner::shared()->dismiss();
    }
    int lastOf(const std::string& opt) const {
        for (int i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            if (transport->request(static_cast<std::size_t>(i)).parameter("OPT") == opt) return i;
        }
        return -1;
    }
    int countOf(const std::string& opt) const {
        int count = 0;
        for (const auto& sent : transport->requests()) count += sent.parameter("OPT") == opt ? 1 : 0;
        return count;
    }
    void answer(const std::string& opt, const std::string& body, const std::string& type = "text/plain") {
        const int index = lastOf(opt);
        ASSERT_GE(index, 0) << opt;
        transport->respond(static_cast<std::size_t>(index), 200, type, body);
        drain();
    }

    std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// An impatient second tap, before the first one's request is answered, sends
// nothing; a refused request leaves the action usable, and once an accepted
// one is taking the screen away nothing more goes out.
TEST_F(OneRequestPerTapTest, ATapSendsItsOperationOnceUntilTheRequestEnds) {
    std::shared_ptr<RegistrationViewController> registration;
    std::shared_ptr<RetrievePasswordViewController> verification;
    std::shared_ptr<RetrieveThreeViewController> reset;
    std::shared_ptr<ActivationViewController> activation;

    const auto openRegistration = [&](const std::string& code) {
        registration = kit::make<RegistrationViewController>();
        registration->isShowBackBtn = true;
        open(registration);
        answer("180", captchaReply(), "application/json");
        ASSERT_TRUE(testing::enterText(driver, registration->phoneWindow, kPhone));
        ASSERT_TRUE(testing::enterText(driver, registration->passWindow, "pa55word"));
        ASSERT_TRUE(testing::enterText(driver, registration->photoCode, "x7k2"));
        ASSERT_TRUE(testing::enterText(driver, registration->verificationPCode, code));
    };
    const auto openVerification = [&](const std::string& code) {
        verification = kit::make<RetrievePasswordViewController>();
        open(verification);
        answer("180", captchaReply(), "application/json");
        ASSERT_TRUE(testing::enterText(driver, verification->phoneWindow, kPhone));
        ASSERT_TRUE(testing::enterText(driver, verification->photoCode, "x7k2"));
        ASSERT_TRUE(testing::enterText(driver, verification->verificationWindow, code));
    };

    struct Row {
        const char* name;
        const char* opt;
        // Opens the screen, answers what it loads and fills the form.
        std::function<void()> open;
        std::function<void()> tap;
        // How long the screen takes to leave after an accepted reply; none
        // when it stays.
        std::optional<double> leavesAfter;
    };
    const Row rows[] = {
        {"sign-up, the SMS code", "179", [&] { openRegistration(""); },
         [&] { driver.tap(registration->verifyBtn); }, std::nullopt},
        // Accepted, the registration signs the user in and then leaves.
        {"sign-up, the registration", "2", [&] { openRegistration("246810"); },
         [&] { driver.tapButton("同意用户协议并创建帐号"); }, 0.0},
        {"recovery, the SMS code", "179", [&] { openVerification(""); },
         [&] { driver.tap(verification->verificationBtn); }, std::nullopt},
        {"recovery, 下一步", "5", [&] { openVerification("246810"); }, [&] { driver.tapButton("下一步"); },
         std::nullopt},
        {"recovery, the new password", "6",
         [&] {
             kit::UserDefaults::standard().setString("phone", kPhone);
             reset = kit::make<RetrieveThreeViewController>();
             open(reset);
             ASSERT_TRUE(driver.type(reset->passWindow, "n3wpass"));
         },
         [&] { driver.tapButton("确定"); }, RetrieveThreeViewController::kPopDelay},
        {"activation mail", "25",
         [&] {
             activation = kit::make<ActivationViewController>();
             open(activation);
             answer("3", R"({"error": "-1", "email": "alice@example.com"})");
         },
         [&] { driver.tapButton("发送激活邮件"); }, std::nullopt},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        const int before = countOf(row.opt);
        row.tap();
        row.tap();
        EXPECT_EQ(countOf(row.opt), before + 1);

        answer(row.opt, kRefused);
        row.tap();
        EXPECT_EQ(countOf(row.opt), before + 2);

        if (!row.leavesAfter) continue;
        answer(row.opt, kAccepted);
        advance(*row.leavesAfter / 2);
        row.tap();
        EXPECT_EQ(countOf(row.opt), before + 2);
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw

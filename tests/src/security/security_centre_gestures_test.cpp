#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "home/home_view_controller.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "security/accuont_safe_view_controller.h"
#include "security/change_login_password_view_controller.h"
#include "signin/change_gestures_password_view_controller.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/gesture_lock_view_controller.h"
#include "signin/login_view_controller.h"
#include "src/net/net_fixture.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace mw {
namespace security_centre_gestures_test {
namespace {

using Text = std::optional<std::string>;

// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kPa55wordCipher = "1614EE6507EC5AB7F3818D315994F026";
// The gesture codes the tests draw, as the pad reports them.
constexpr const char* kStored0125 = "0,1,2,5";
constexpr const char* kStored3458 = "3,4,5,8";
constexpr const char* kStored6301 = "6,3,0,1";

constexpr const char* kLoggedIn = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/9.png",
    "id": "1024", "accountAmount": "100.50", "availableBalance": "20", "hasEmail": "1",
    "hasMobile": "1", "mobile": "13800138000"})";
// A swipe to the right, level, as a person drags a finger across the screen.
const kit::Point kRightward{200, 0};
const kit::Point kRightwardSpeed{600, 0};

// The client as a person meets it: the main container that start-up builds is
// the window's root, alice is logged in with her gesture code "0,1,2,5", and
// the security centre is opened from the side menu's row.
class SecurityCentreGesturesTest : public testing::NetTestCase {
  protected:
    SecurityCentreGesturesTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setMainScreenSize({320, 568});
        TabViewController::resetShared();
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        settings->setFirstLancher(true);
        settings->setDefaultUserName("alice_server");
        settings->setDefaultAccount("alice");
        settings->setDefaultUserPassword(kPa55wordCipher);
        settings->setGesturesPasswordWithAccount("alice_server", kStored0125);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        app->userInfo->userName = "alice_server";
        app->userInfo->isLogin = "1";
        app->setWindow(kit::make<kit::Window>());
        app->window()->setRootViewController(AppDelegate::mainContainer());
        app->window()->makeKeyAndVisible();
        drain();
    }
    ~SecurityCentreGesturesTest() override {
        advance(1);
        transport->abandonPending();
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    std::shared_ptr<kit::SideMenuController> container() const {
        return std::dynamic_pointer_cast<kit::SideMenuController>(app->window()->rootViewController());
    }
    // The screen at the top of the container's content.
    template <class T>
    std::shared_ptr<T> shown() const {
        auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(
            container() ? container()->contentViewController() : nullptr);
        return std::dynamic_pointer_cast<T>(navigation ? navigation->topViewController() : nullptr);
    }
    void settle() { advance(1); }

    // The menu by the account button of Home, then its "账户安全" row.
    std::shared_ptr<AccuontSafeViewController> openSecurityCentre() {
        EXPECT_TRUE(driver.tap(driver.findByImage("ic_account_hight")));
        settle();
        auto menu = std::dynamic_pointer_cast<LeftMenuViewController>(container()->menuViewController());
        EXPECT_TRUE(menu && driver.tapRow(menu->tableView, 6));
        settle();
        return shown<AccuontSafeViewController>();
    }
    [[nodiscard]] bool tapSecurityRow(const std::shared_ptr<AccuontSafeViewController>& centre, int row) {
        const bool tapped = driver.tapRow(centre->tableView, row);
        settle();
        return tapped;
    }
    [[nodiscard]] bool draw(const std::shared_ptr<GestureLockView>& pad, const std::vector<int>& tags) {
        const bool drawn = testing::drawGesture(driver, pad, tags);
        settle();
        return drawn;
    }
    void answerLast(const std::string& opt, const std::string& body) {
        for (auto i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            const auto& request = transport->request(static_cast<std::size_t>(i));
            if (request.path != "/app/services" || request.parameter("OPT") != Text(opt)) continue;
            transport->respond(static_cast<std::size_t>(i), 200, "text/plain", body);
            drain();
            settle();
            return;
        }
        ADD_FAILURE() << "no request of operation " << opt;
    }
    // Which of the codes the tests draw is stored; only a hash is on disk.
    Text storedCode() const {
        for (const char* code : {kStored0125, kStored3458, kStored6301}) {
            if (settings->gesturesPasswordMatches(code)) return code;
        }
        return std::nullopt;
    }
    // A finger dragged level across the pad the way a swipe goes, between its
    // first two rows of nodes so that it draws nothing: the pad takes the
    // finger's touches, and nothing over or around it follows the drag as a
    // pan (the container's pan would take every drag and keep the strokes from
    // the pad), so the menu stays away. The finger is on the pad before the
    // pan is offered, so its refusal can only mean that nothing follows it.
    void swipeAcross(const std::shared_ptr<GestureLockView>& pad) {
        const kit::Point top = testing::nodeCentre(*pad, 0);
        const kit::Point below = testing::nodeCentre(*pad, 3);
        const kit::Point start{top.x, (top.y + below.y) / 2};
        std::vector<kit::Point> path;
        for (int step = 0; step <= 4; ++step) path.push_back({start.x + kRightward.x * step / 4, start.y});
        ASSERT_TRUE(driver.stroke(pad, path)) << driver.lastRefusal();
        EXPECT_FALSE(driver.pan(pad, kRightward, kRightwardSpeed, 4))
            << "something follows a pan over the pad";
        EXPECT_EQ(driver.lastRefusal(), "nothing there follows a pan");
        settle();
        EXPECT_FALSE(container()->isMenuVisible());
    }
    // After a completed setup: the new main container shows Home, whose own
    // swipe still opens the menu, and a swipe back closes it.
    void expectHomeSwipeOpensTheMenu() {
        auto tabs = TabViewController::shareTableView();
        ASSERT_EQ(container()->contentViewController(), tabs);
        auto home = std::dynamic_pointer_cast<kit::NavigationController>(tabs->selectedViewController());
        ASSERT_NE(home, nullptr);
        ASSERT_NE(std::dynamic_pointer_cast<HomeViewController>(home->topViewController()), nullptr);
        EXPECT_TRUE(driver.pan(home->topViewController()->view(), kRightward, kRightwardSpeed, 4));
        settle();
        EXPECT_TRUE(container()->isMenuVisible());
        EXPECT_TRUE(driver.pan(container()->menuViewController()->view(), {-200, 0}, {-600, 0}, 4));
        settle();
        EXPECT_FALSE(container()->isMenuVisible());
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(SecurityCentreGesturesTest, TheGestureChangeTakesTheStrokesDrawnOnItsPads) {
    auto centre = openSecurityCentre();
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(tapSecurityRow(centre, 2));
    auto check = shown<GestureLockViewController>();
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->isModify);

    swipeAcross(check->lockView);
    ASSERT_TRUE(draw(check->lockView, {0, 1, 2, 5}));
    auto change = shown<ChangeGesturesPasswordViewController>();
    ASSERT_NE(change, nullptr);

    swipeAcross(change->lockView);
    ASSERT_TRUE(draw(change->lockView, {3, 4, 5, 8}));
    EXPECT_EQ(change->againLabel->text(), "请再绘制一遍确认手势密码");
    ASSERT_TRUE(draw(change->lockView, {3, 4, 5, 8}));
    EXPECT_EQ(storedCode(), Text(kStored3458));
    answerLast("1", kLoggedIn);

    EXPECT_NE(container()->contentViewController(), nullptr);
    expectHomeSwipeOpensTheMenu();
}

// The login-password change ends on the login screen pushed over the centre,
// inside the container, and the login on the gesture setup: both drawings of
// the new code must reach its pad for the setup to finish.
TEST_F(SecurityCentreGesturesTest, TheSetupAfterALoginPasswordChangeFinishes) {
    auto centre = openSecurityCentre();
    ASSERT_NE(centre, nullptr);
    ASSERT_TRUE(tapSecurityRow(centre, 1));
    auto change = shown<ChangeLoginPasswordViewController>();
    ASSERT_NE(change, nullptr);
    answerLast("111", R"({"error": "-1", "msg": "", "phoneNum": "13800138000", "status": "1"})");
    ASSERT_TRUE(driver.type(change->oldPass, "pa55word"));
    ASSERT_TRUE(driver.type(change->nPassWord, "new12345"));
    ASSERT_TRUE(driver.type(change->verificationPassword, "new12345"));
    ASSERT_TRUE(driver.type(change->verificationPCode, "246810"));
    ASSERT_TRUE(driver.tap(change->submitBtn));
    answerLast("105", R"({"error": "-1", "msg": "修改成功"})");
    advance(1.5);
    settle();

    auto login = shown<LoginViewController>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(driver.type(login->nameWindow, "alice"));
    ASSERT_TRUE(driver.type(login->passWindow, "new12345"));
    ASSERT_TRUE(driver.tap(driver.findButton("登录")));
    answerLast("1", kLoggedIn);
    auto setup = shown<FristGestureLockViewController>();
    ASSERT_NE(setup, nullptr);

    swipeAcross(setup->lockView);
    ASSERT_TRUE(draw(setup->lockView, {6, 3, 0, 1}));
    ASSERT_TRUE(draw(setup->lockView, {6, 3, 0, 1}));
    EXPECT_EQ(storedCode(), Text(kStored6301));
    expectHomeSwipeOpensTheMenu();
}

}  // namespace
}  // namespace security_centre_gestures_test
}  // namespace mw

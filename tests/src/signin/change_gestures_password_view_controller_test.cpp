/*
 * Drives the gesture change screen with drawn strokes and checks what reaches the store, the
 * transport and the window. The fixture remembers a login and an old code, then pushes the screen;
 * a test draws the new code twice, and a match is stored first and followed by a login request.
 * The test then plays the server through answer or failLast and checks the outcome, either a user
 * and a new root container or a setup that starts over. The application, the settings and the
 * notification centre are shared objects, so their state has to be in place before the drawing
 * begins.
 */
#include "signin/change_gestures_password_view_controller.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/other_login_view_controller.h"
#include "src/net/net_fixture.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace mw {
namespace change_gestures_password_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using testing::drawGesture;

// Shown while the setup waits for a first drawing, so the tests read it as the sign that the
// change has started over.
constexpr const char* kDrawNew = "请绘制新手势密码";
// Shown after a first drawing is taken, and still shown after a match while the login runs, so the
// text alone does not tell these two states apart.
constexpr const char* kDrawAgain = "请再绘制一遍确认手势密码";
// The remembered password, as the login stored it: already cipher text.
constexpr const char* kStoredPassword = "0123456789ABCDEF";
// The gesture codes the tests draw, as the pad reports them.
constexpr const char* kStored0125 = "0,1,2,5";
// A code is the node tags joined by commas in the order drawn: draw({3, 4, 5, 8}) gives "3,4,5,8".
constexpr const char* kStored3458 = "3,4,5,8";
constexpr const char* kStored0367 = "0,3,6,7";

// An "error" of "-1" marks success. The username differs from the account "alice" that is sent,
// which shows where the user's name comes from. The reply has no deviceType, and the user's is
// expected to stay unset.
constexpr const char* kAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/9.png",
    "id": "1024", "accountAmount": "100.50", "availableBalance": "20", "hasEmail": "1",
    "hasMobile": "1", "mobile": "13800138000"})";

// The change screen as the gesture check pushes it: on the security centre's
// navigation container in the key window, with alice's login remembered and
// her current code "0,1,2,5" stored.
class ChangeGestureTest : public testing::NetTestCase {
  protected:
    // The members declared below are built before this body runs, so only the steps from here on
    // see the reset application and the 320 by 568 screen.
    ChangeGestureTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setMainScreenSize({320, 568});
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        // Two names are kept apart: the code is stored under the user name alice_server, while the
        // login request sends the account alice.
        settings->setDefaultUserName("alice_server");
        settings->setDefaultAccount("alice");
        settings->setDefaultUserPassword(kStoredPassword);
        settings->setGesturesPasswordWithAccount("alice_server", kStored0125);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, true);
        advance(kit::ViewController::transitionDuration);
        // Cleared last, so that postedNames holds only what the test itself causes;
        // expectStartedOver counts on an empty log.
        kit::NotificationCenter::defaultCenter().clearLog();
    }
    // The application object outlives the test, so the delegate and the screen size set above must
    // not carry over to the next one.
    ~ChangeGestureTest() override { kit::Application::shared().reset(); }

    // The result tells whether the pad took the stroke, not whether the code was accepted: a
    // drawing that is too short or does not match returns true as well.
    [[nodiscard]] bool draw(const std::vector<int>& tags) {
        return drawGesture(driver, screen->lockView, tags);
    }
    // The new code "3,4,5,8" drawn twice.
    void drawNewCode() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(draw({3, 4, 5, 8}));
        ASSERT_TRUE(draw({3, 4, 5, 8}));
    }
    std::string message() const { return screen->againLabel->text(); }
    // Which of the codes the tests draw is stored; only a hash is on disk.
    Text storedCode() const {
        // The hash cannot be turned back into a code, so each candidate is tried against it. An
        // empty result means that nothing is stored or that the stored code is not one of these
        // three.
        for (const char* code : {kStored0125, kStored3458, kStored0367}) {
            if (settings->gesturesPasswordMatches(code)) return code;
        }
        return std::nullopt;
    }
    void answer(const std::string& body) {
        // A refusal also travels with status 200; the "error" field of the body decides. The drain
        // then lets the reply be handled before the caller checks anything.
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    std::shared_ptr<kit::NavigationController> presentedLogin() const {
        // The cast gives null both when nothing is presented and when something other than a
        // navigation container is.
        return std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
    }
    // After a failed re-login: the new code stays, the setup waits for a new
    // first drawing, nobody is logged in and no new root came.
    void expectStartedOver() {
        // The code was stored before the login was sent, and a failed login does not bring the old
        // one back.
        EXPECT_EQ(storedCode(), Text(kStored3458));
        EXPECT_TRUE(screen->setupRule.passwordArr.empty());
        EXPECT_EQ(message(), kDrawNew);
        EXPECT_EQ(currentUser(), nullptr);
        EXPECT_EQ(window->rootViewController(), navigation);
        EXPECT_TRUE(kit::NotificationCenter::defaultCenter().postedNames().empty());
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // A plain controller lies below the screen, so there is somewhere a back button could lead.
    std::shared_ptr<kit::NavigationController> navigation =
        kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
    std::shared_ptr<ChangeGesturesPasswordViewController> screen =
        kit::make<ChangeGesturesPasswordViewController>();
    kit::testing::Driver driver;
};

TEST_F(ChangeGestureTest, TheScreenShowsOnlyTheMessageAndThePadAndNoWayBack) {
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "修改手势密码");
    const auto left = screen->navigationItem()->leftBarButtonItem();
    // An item with a view of no size takes the place of the back button, so it has to exist and
    // yet show nothing.
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->customView, nullptr);
    EXPECT_EQ(left->customView->frame().size, (kit::Size{0, 0}));
    EXPECT_EQ(screen->view()->backgroundColor, kit::Color::whiteColor());

    EXPECT_EQ(screen->againLabel->frame(), kit::Rect(0, 60, 320, 30));
    EXPECT_EQ(screen->againLabel->tag, 100);
    EXPECT_EQ(message(), kDrawNew);
    EXPECT_EQ(screen->againLabel->font(), kit::Font::systemFont(15));
    EXPECT_EQ(screen->againLabel->textColor, kit::Color::rgb(50, 50, 50));
    EXPECT_EQ(screen->againLabel->textAlignment, kit::TextAlignment::Center);

    EXPECT_EQ(screen->lockView->frame(), kit::Rect(0, -140, 320, 568));
    // The insets count from the pad's own edges. Across, 320 - 48 - 48 leaves 224, and down, 568 -
    // 314 - 30 leaves 224 too, a square for the nodes. With the pad starting at -140, the square
    // runs from 174 to 398, below the label that ends at 90.
    EXPECT_EQ(screen->lockView->contentInsets, (kit::EdgeInsets{314, 48, 30, 48}));
    EXPECT_EQ(screen->view()->subviews().size(), 2u);
}

TEST_F(ChangeGestureTest, TheSetupRuleHoldsAndNothingIsStoredOrSentBeforeAMatch) {
    // Three nodes are one too few. The drawing is dropped and not kept as the first one, so the
    // next drawing is answered with kDrawAgain instead of being compared with it.
    ASSERT_TRUE(draw({0, 1, 2}));
    EXPECT_EQ(message(), "至少连接4个点，请重新输入!");
    EXPECT_FALSE(screen->againLabel->animations().empty());
    // Without this wait, the animation found after the mismatch could still be the shake for the
    // short drawing.
    advance(1);

    ASSERT_TRUE(draw({3, 4, 5, 8}));
    EXPECT_EQ(message(), kDrawAgain);
    // The same nodes in reverse do not match, since the order is part of the code.
    ASSERT_TRUE(draw({8, 5, 4, 3}));
    EXPECT_EQ(message(), "请重新设置手势密码！");
    EXPECT_FALSE(screen->againLabel->animations().empty());
    EXPECT_TRUE(screen->setupRule.passwordArr.empty());

    EXPECT_EQ(storedCode(), Text(kStored0125));
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(ChangeGestureTest, AMatchStoresTheNewCodeAndLogsInAgainWithTheRememberedLogin) {
    drawNewCode();
    EXPECT_EQ(storedCode(), Text(kStored3458));
    EXPECT_EQ(message(), kDrawAgain);
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("1"));
    EXPECT_EQ(sent.parameter("name"), Text("alice"));
    EXPECT_EQ(sent.parameter("pwd"), Text(kStoredPassword));
    EXPECT_EQ(sent.parameter("deviceType"), Text("2"));
    // The login runs without a progress display.
    EXPECT_FALSE(driver.hud().shown);

    // While the login runs, a further drawing changes nothing.
    ASSERT_TRUE(draw({0, 4, 8, 7}));
    EXPECT_EQ(message(), kDrawAgain);
    // "0,4,8,7" is not among the codes storedCode tries, so had it been stored, the result would
    // be empty and this check would fail.
    EXPECT_EQ(storedCode(), Text(kStored3458));
    EXPECT_EQ(transport->count(), 1u);
}

// A new code the store cannot keep (its key folder refused, here a file in
// the folder's place) is never taken for kept: an alert says so, nothing is
// sent, and the change starts over.
TEST_F(ChangeGestureTest, ACodeTheStoreCannotKeepIsSaidSoAndTheChangeStartsOver) {
    const auto refused = environment().keychainRoot() / "refused";
    ASSERT_TRUE(kit::files::writeFile(refused, "not a folder"));
    // Changed only after the fixture has stored the old code, so the refusal meets the new one.
    kit::SecureStore::setKeyFolder(refused);
    drawNewCode();
    const auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "手势密码未能保存");
    EXPECT_NE(alert->message.find("原来的设置不变"), std::string::npos) << alert->message;
    // Storing comes before sending, so a code that was not kept never leads to a login.
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_TRUE(screen->setupRule.passwordArr.empty());
    EXPECT_EQ(message(), kDrawNew);
    EXPECT_EQ(window->rootViewController(), navigation);
}

TEST_F(ChangeGestureTest, AnAcceptedReloginMakesTheUserAndInstallsANewMainContainer) {
    // Everything remembered: the preferences and the sealed items.
    const auto remembered = [] {
        // The sealed items are compared as the raw content of their file; a missing file counts as
        // empty, so one that newly appears shows up as a difference if it has content.
        return kit::Json{
            {"preferences", kit::UserDefaults::standard().dictionary()},
            {"sealed", kit::files::readFile(kit::SecureStore::standard().itemsPath()).value_or("")}};
    };
    const kit::Json before = remembered();
    drawNewCode();
    const kit::Json withNewCode = remembered();
    answer(kAccepted);

    const auto user = currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, Text("alice_server"));
    EXPECT_EQ(user->userId, Text("1024"));
    EXPECT_EQ(user->deviceType, std::nullopt);
    // The order is checked too: "update" comes before "loginSuccess".
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().postedNames(),
              (std::vector<std::string>{"update", "loginSuccess"}));
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController()), nullptr);
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
    EXPECT_FALSE(kit::Application::shared().isStatusBarHidden());
    // Nothing is remembered beyond the new code.
    EXPECT_EQ(remembered(), withNewCode);
    // Proves that the snapshot notices a write; without this the equality above would say little.
    EXPECT_NE(withNewCode, before);
}

TEST_F(ChangeGestureTest, ARefusedReloginShowsTheMessageStartsOverAndOpensTheOtherLoginLater) {
    drawNewCode();
    answer(R"({"error": "3", "msg": "密码已修改，请重新登录"})");

    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "密码已修改，请重新登录");
    // The setup starts over at once; only the opening of the other login is delayed.
    expectStartedOver();

    // 0.59 s and then 0.01 s close in on a delay of 0.6 s from both sides.
    advance(0.59);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    advance(0.01);
    const auto presented = presentedLogin();
    ASSERT_NE(presented, nullptr);
    // The cast in presentedLogin would also accept a subclass, so the exact type is checked here.
    EXPECT_TRUE(kit::madeAsExactly<kit::NavigationController>(*presented));
    EXPECT_TRUE(presented->presentedAnimated());
    const auto other = std::dynamic_pointer_cast<OtherLoginViewController>(presented->topViewController());
    ASSERT_NE(other, nullptr);
    // The unlock screen opens the same login with 1 or 2.
    EXPECT_EQ(other->forgetTag, 0);

    // Closed again, the screen takes a new code from a first drawing.
    screen->dismissViewController(false);
    advance(kit::ViewController::transitionDuration);
    drawNewCode();
    // The count includes the refused request, so 2 means that one more login was sent.
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(ChangeGestureTest, ATransportFailureOpensTheOtherLoginAtOnceWithoutABanner) {
    drawNewCode();
    transport->failLast(kit::Error::timedOut());
    drain();

    // No banner and no delay here, unlike a refusal: the login is already presented without any
    // time passing.
    EXPECT_FALSE(driver.banner().visible);
    expectStartedOver();
    const auto presented = presentedLogin();
    ASSERT_NE(presented, nullptr);
    EXPECT_TRUE(presented->presentedAnimated());
    EXPECT_NE(std::dynamic_pointer_cast<OtherLoginViewController>(presented->topViewController()), nullptr);
}

TEST_F(ChangeGestureTest, WithoutNetworkTheReloginSaysSoAndTheSetupStartsOver) {
    kit::Reachability::setNetworkAvailable(false);
    drawNewCode();

    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "无可用网络");
    // The request stops before the transport, yet the new code is already stored, as
    // expectStartedOver checks.
    EXPECT_EQ(transport->count(), 0u);
    expectStartedOver();
    advance(5);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // With the network back, the next two drawings log in.
    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(draw({0, 3, 6, 7}));
    EXPECT_EQ(message(), kDrawAgain);
    ASSERT_TRUE(draw({0, 3, 6, 7}));
    EXPECT_EQ(storedCode(), Text(kStored0367));
    // Still the first request, as the attempt without network never reached the transport.
    EXPECT_EQ(transport->count(), 1u);
}

TEST_F(ChangeGestureTest, ACancelledReloginShowsAndOpensNothing) {
    drawNewCode();
    screen->requestClient->cancel();
    drain();
    // Longer than the 0.6 s after which a refusal opens the other login, so a late opening would
    // be seen below.
    advance(1);

    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(window->rootViewController(), navigation);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_EQ(storedCode(), Text(kStored3458));
    // A cancel is not treated as a failure: the setup does not start over and the prompt stays as
    // the match left it.
    EXPECT_EQ(message(), kDrawAgain);
}

}  // namespace
}  // namespace change_gestures_password_view_controller_test
}  // namespace mw

/*
 * Checks the lock put over the user's screen when the application goes to the background, and each
 * way out of it. A correct drawing waits a quarter of a second, logs in again with the stored
 * account and password, and uncovers the screen. A failed login opens the other login over the
 * lock, and so does a forgotten gesture or a fifth wrong drawing, which also log the user out. The
 * fixture makes the lock through the application delegate, so every test first asserts that it was
 * found.
 */
#include "signin/open_lock_view_controller.h"

#include <gtest/gtest.h>

#include "kit/net/reachability.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/screen_lock.h"
#include "screen/main_screen.h"
#include "src/signin/unlock_fixture.h"

namespace mw {
namespace open_lock_view_controller_test {
namespace {

using testing::drawGesture;
using testing::Text;

// The unlock on return, as the background lock puts it in front: in a plain
// navigation container presented over what the user was doing.
class ReturnUnlockTest : public testing::UnlockTest {
  protected:
    // The window needs its root before the delegate is told of the background, since the lock is
    // presented over that root. If no lock of the expected type comes up, the pointer stays null
    // and the tests stop at their first assertion.
    ReturnUnlockTest() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        app->applicationDidEnterBackground(kit::Application::shared());
        advance(kit::ViewController::transitionDuration);
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
        if (navigation)
            lock = std::dynamic_pointer_cast<OpenLockViewController>(navigation->topViewController());
    }

    [[nodiscard]] bool draw(const testing::Tags& tags) { return drawGesture(driver, lock->lockView, tags); }
    // Looked up at each call instead of kept, so it turns null once the lock is dismissed.
    std::shared_ptr<kit::ViewController> container() const { return root->presentedViewController(); }

    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    std::shared_ptr<OpenLockViewController> lock;
};

TEST_F(ReturnUnlockTest, ItsOwnLayoutWithTheBarHiddenAndNoBackButton) {
    ASSERT_NE(lock, nullptr);
    const kit::Size size = lock->view()->frame().size;
    const double width = mainScreenSize().width;
    EXPECT_TRUE(lock->navigationController()->isNavigationBarHidden());
    // Centred by taking half of its 75 points off the middle: in a view 375 wide, 187.5 - 37.5 =
    // 150.
    EXPECT_EQ(lock->headView->frame(), kit::Rect(size.width / 2 - 37.5, 45, 75, 75));
    EXPECT_EQ(lock->nameLabel->frame(), kit::Rect(width / 2 - 100, 120, 200, 30));
    EXPECT_EQ(lock->nameLabel->font(), kit::Font::systemFont(14));
    EXPECT_EQ(lock->nameLabel->text(), "欢迎回来, lender01");
    EXPECT_EQ(lock->nameLabel->tag, 110);
    EXPECT_EQ(driver.findButton("登录其他账户"), lock->otherBtn);
    EXPECT_NE(driver.findButton("忘记手势密码"), nullptr);
    EXPECT_EQ(driver.findButton("返回"), nullptr);
    EXPECT_EQ(lock->lockView->frame(), kit::Rect(0, -70, size.width, size.height));

    // A first wrong drawing leaves four tries of five. Its message is a second label beside the
    // name, added last and therefore found at the back.
    ASSERT_TRUE(draw({2, 5}));
    auto lines = labelsOn(lock->view());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines.back()->text(), "密码错误还可以尝试4次");
    EXPECT_EQ(lines.back()->frame(), kit::Rect(size.width / 2 - 90, 150, 180, 30));
    EXPECT_TRUE(lock->otherBtn->userInteractionEnabled);
}

TEST_F(ReturnUnlockTest, ACorrectDrawingLogsInAgainAndUncoversTheScreenUnderIt) {
    ASSERT_NE(lock, nullptr);
    // A wrong drawing comes first, so the empty label list below also proves that its message is
    // taken away.
    ASSERT_TRUE(draw({0, 4, 8}));
    ASSERT_TRUE(draw(kGesture));
    EXPECT_FALSE(lock->otherBtn->userInteractionEnabled);
    EXPECT_EQ(lock->lockView->superview(), nullptr);
    EXPECT_EQ(lock->nameLabel->superview(), nullptr);
    EXPECT_TRUE(labelsOn(lock->view()).empty());
    // The pad and the name go at once but the request waits: none yet here, one after 0.25
    // seconds.
    EXPECT_EQ(transport->count(), 0u);
    advance(0.25);
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("name"), Text(kAccount));
    EXPECT_EQ(transport->last().parameter("pwd"), Text(storedPassword));

    answer(kAccepted);
    ASSERT_NE(app->userInfo, nullptr);
    // The name comes from the reply, not from the account that was sent.
    EXPECT_EQ(app->userInfo->userName, Text("lender01_server"));
    EXPECT_EQ(app->userInfo->deviceType, std::nullopt);
    EXPECT_EQ(posted({"update", "loginSuccess"}),
              (std::vector<std::string>{"update:lender01_server", "loginSuccess"}));
    advance(kit::ViewController::transitionDuration);
    // The lock is dismissed and the root is the same object as before, so the user is back on the
    // screen as it was left.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(window->rootViewController(), root);
    EXPECT_FALSE(driver.banner().visible);
    expectLoginStillRemembered();
}

TEST_F(ReturnUnlockTest, ATransportFailureOpensTheOtherLoginAtOnceWithoutABanner) {
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(draw(kGesture));
    advance(0.25);
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(driver.banner().visible);
    auto login = otherLoginOver(container());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->forgetTag, 1);
    EXPECT_NE(std::dynamic_pointer_cast<BaseNavigationVC>(container()->presentedViewController()), nullptr);
    EXPECT_FALSE(container()->presentedViewController()->presentedAnimated());
    EXPECT_EQ(app->userInfo, nullptr);
    expectLoginStillRemembered();
}

TEST_F(ReturnUnlockTest, RefusalAndNoNetworkShowTheirBannerThenTheOtherLoginLater) {
    ASSERT_NE(lock, nullptr);
    struct Case {
        const char* name;
        bool online;
        const char* banner;
    };
    for (const Case& c : {Case{"refused", true, "用户不存在"}, Case{"offline", false, "无可用网络"}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new lock, because the one before has already been used up by a correct
        // drawing.
        auto screen = kit::make<OpenLockViewController>();
        auto navigation = kit::make<kit::NavigationController>(screen);
        // A lock of its own each time: the last one is let go of first, as a
        // new process would start without it.
        kit::ScreenLock::shared().reset();
        root->dismissViewController(false);
        root->presentViewController(navigation, false);
        kit::ScreenLock::shared().engage(navigation);
        drain();
        ASSERT_NE(screen->lockView, nullptr);
        ASSERT_TRUE(drawGesture(driver, screen->lockView, kGesture));
        // The network is off only while the delayed login is due and comes back right after. The
        // offline case therefore sends nothing, and only the refused one has a request to answer.
        kit::Reachability::setNetworkAvailable(c.online);
        advance(0.25);
        kit::Reachability::setNetworkAvailable(true);
        if (c.online) answer(R"({"error":"2","msg":"用户不存在"})");
        EXPECT_EQ(driver.banner().text, c.banner);
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
        // The two steps pin the delay at 0.6 seconds: nothing is presented after 0.59, and the
        // login is there 0.01 later.
        advance(0.59);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        advance(0.01);
        auto login = otherLoginOver(navigation);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->forgetTag, 1);
        expectLoginStillRemembered();
        advance(5);
    }
}

TEST_F(ReturnUnlockTest, AForgottenGestureWipesTheLoginAndAnnouncesTheLogOut) {
    ASSERT_NE(lock, nullptr);
    app->userInfo = kit::make<UserInfo>();
    ASSERT_TRUE(driver.tapButton("忘记手势密码"));
    // Cancelling the question must change nothing: the login stays remembered and no screen comes
    // up.
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    expectLoginStillRemembered();
    EXPECT_EQ(container()->presentedViewController(), nullptr);

    ASSERT_TRUE(driver.tapButton("忘记手势密码"));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    expectLoginForgotten();
    auto login = otherLoginOver(container());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->forgetTag, 2);
    EXPECT_NE(std::dynamic_pointer_cast<BaseNavigationVC>(container()->presentedViewController()), nullptr);
    EXPECT_FALSE(container()->presentedViewController()->presentedAnimated());
    EXPECT_EQ(posted({"update", "exitSuccess"}), (std::vector<std::string>{"update", "exitSuccess"}));
}

TEST_F(ReturnUnlockTest, TheFifthWrongDrawingLocksThePadAndLogsOutAsAtLaunch) {
    ASSERT_NE(lock, nullptr);
    app->userInfo = kit::make<UserInfo>();
    // The first wrong drawing leaves four tries, so the fifth leaves none.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(draw({3, 4, 5}));
    expectLockedOut();
    // The log-out is announced before the alert is answered; the button tapped below only brings
    // the login up.
    EXPECT_EQ(posted({"update", "exitSuccess"}), (std::vector<std::string>{"update", "exitSuccess"}));
    EXPECT_FALSE(lock->lockView->userInteractionEnabled);
    EXPECT_EQ(labelsOn(lock->view()), (std::vector<std::shared_ptr<kit::Label>>{lock->nameLabel}));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    auto login = otherLoginOver(container());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->forgetTag, 2);
    // Animated here, unlike the login after a forgotten gesture.
    EXPECT_TRUE(container()->presentedViewController()->presentedAnimated());
}

}  // namespace
}  // namespace open_lock_view_controller_test
}  // namespace mw

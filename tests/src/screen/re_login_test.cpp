/*
 * Exercises the login prompts and the alert wrapper they put up, with a test driver reading the
 * alerts and tapping their buttons. The prompt tests call ReLogin with the screen inside the
 * navigation container, answer the alert, then look at what the screen presents and what is on top
 * of the window. The later tests build RestUIAlertView directly to pin down which callbacks run
 * and how long the wrapper lives. The application object is shared by all of them, so the fixture
 * resets it on both sides of each test.
 */
#include "screen/re_login.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/rest_ui_alert_view.h"
#include "signin/login_view_controller.h"
#include "src/test_roles.h"

namespace mw {
namespace re_login_test {
namespace {

class ReLoginTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The window is made after the reset, because a reset leaves no key window. The screen and its
    // container already exist by then, as member initialisers run before SetUp.
    void SetUp() override {
        kit::Application::shared().reset();
        window = kit::make<kit::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { kit::Application::shared().reset(); }

    // Must stay declared above nav, whose initialiser takes it: members are initialised in
    // declaration order.
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> nav = kit::make<BaseNavigationVC>(screen);
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(ReLoginTest, PromptsWithTheTwoMessages) {
    struct Case {
        void (*prompt)(const std::shared_ptr<kit::ViewController>&);
        const char* message;
    };
    const Case cases[] = {
        {&ReLogin::outTheTimeRelogin, "亲，未登录或登录过期，请重新登录！"},
        {&ReLogin::goLogin, "请先登录！"},
    };
    for (const auto& c : cases) {
        c.prompt(screen);
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "登录提示");
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
        // The cancel index points at the first button, 确定, while the button labelled 取消 sits at
        // index 1. Code that goes by this index therefore gets the confirming button.
        EXPECT_EQ(alert->cancelButtonIndex, 0);
        // Closes this alert before the next pass, so that topAlert there finds the new prompt.
        EXPECT_TRUE(driver.tapAlertButton("取消"));
    }
}

TEST_F(ReLoginTest, ConfirmPresentsTheLoginScreenInANavigationContainerOverTheAskingScreen) {
    ReLogin::outTheTimeRelogin(screen);
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_TRUE(driver.alerts().empty());

    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(screen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    // The login container is reachable from the asking screen, yet its presenter is the navigation
    // container around that screen.
    EXPECT_EQ(presented->presentingViewController(), nav);
    EXPECT_FALSE(presented->presentedAnimated());
    ASSERT_EQ(presented->viewControllers().size(), 1u);
    auto login = std::dynamic_pointer_cast<LoginViewController>(presented->viewControllers().front());
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->isHideLeftBtn);
    EXPECT_EQ(login->appearance(), kit::Appearance::Appeared);  // no animation to wait for
    EXPECT_EQ(window->topViewController(), presented);
}

TEST_F(ReLoginTest, CancelLeavesTheScreenAsItWas) {
    ReLogin::goLogin(screen);
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    // Lets time pass first, so that a login screen presented with a delay would be caught as well.
    driver.advance(1);
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(window->topViewController(), nav);
}

TEST_F(ReLoginTest, TwoPromptsShowTwoAlertsAndOnlyOneLoginScreen) {
    ReLogin::outTheTimeRelogin(screen);
    ReLogin::outTheTimeRelogin(screen);
    EXPECT_EQ(driver.alerts().size(), 2u);
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    auto first = screen->presentedViewController();
    ASSERT_NE(first, nullptr);
    // Presenting from a screen that already presents does nothing.
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    // Compares pointers, so replacing the first login screen with an equal new one would fail too.
    EXPECT_EQ(screen->presentedViewController(), first);
    EXPECT_TRUE(driver.alerts().empty());
}

TEST_F(ReLoginTest, TheWrapperGoesIntoTheTopMostScreenOutOfSight) {
    auto cover = kit::make<kit::ViewController>();
    // The cover makes the top-most screen differ from the asking one, which shows that the wrapper
    // goes by what is on top and not by the argument of goLogin.
    nav->presentViewController(cover, false);
    ReLogin::goLogin(screen);
    auto wrappers = kit::testing::Driver(cover->view()).findAll<RestUIAlertView>();
    ASSERT_EQ(wrappers.size(), 1u);
    // The wrapper's top edge lies on the cover's bottom edge: in a view 600 high it would start at
    // y 600, just below the visible part.
    EXPECT_EQ(wrappers.front()->frame().y(), cover->view()->frame().height());
    EXPECT_EQ(RestUIAlertView::appRootViewController(), cover);
}

// Without a window to go into, the wrapper still hears the tap.
TEST_F(ReLoginTest, ConfirmWorksWithoutAKeyWindow) {
    kit::Application::shared().reset();
    bool confirmed = false;
    {
        auto alert = kit::make<RestUIAlertView>("登录提示", "请先登录！");
        alert->leftBlock = [&] { confirmed = true; };
        // The local pointer ends with this block, so the tap below can reach leftBlock only if
        // something else still holds the wrapper.
        alert->show();
    }
    EXPECT_TRUE(driver.tapAlertButton(0));
    EXPECT_TRUE(confirmed);
}

TEST_F(ReLoginTest, WrapperRunsItsCallbacksByIndex) {
    struct Case {
        int index;
        const char* expected;
    };
    // Index 0 runs leftBlock and index 1 rightBlock, each followed by dismissBlock, so tapping the
    // first button logs "left,dismiss".
    const Case cases[] = {{0, "left,dismiss"}, {1, "right,dismiss"}};
    for (const auto& c : cases) {
        std::string log;
        auto alert = kit::make<RestUIAlertView>("t", "m");
        alert->leftBlock = [&] { log += "left,"; };
        alert->rightBlock = [&] { log += "right,"; };
        alert->dismissBlock = [&] { log += "dismiss"; };
        alert->show();
        // The handler is called directly, so the alert stays up for the tap below. The empty log
        // shows that an unknown index skips dismissBlock too.
        alert->alertViewClickedButtonAtIndex(*alert->alertView, 7);  // no such button: nothing
        EXPECT_EQ(log, "");
        EXPECT_TRUE(driver.tapAlertButton(c.index));
        EXPECT_EQ(log, c.expected);
    }
}

// Whether it went into a screen or keeps itself, and however the alert goes,
// nothing is left holding the wrapper afterwards.
TEST_F(ReLoginTest, TheWrapperIsReleasedOnEveryDismissal) {
    struct Case {
        const char* name;
        bool withWindow;
        bool fromCode;
    };
    // The cases with a window must come first: the reset in the loop drops the window, and SetUp
    // does not run again between cases.
    const Case cases[] = {{"in a screen, tapped", true, false},
                          {"in a screen, closed from code", true, true},
                          {"on its own, tapped", false, false},
                          {"on its own, closed from code", false, true}};
    for (const auto& c : cases) {
        if (!c.withWindow) kit::Application::shared().reset();
        std::weak_ptr<RestUIAlertView> weak;
        {
            auto alert = kit::make<RestUIAlertView>("登录提示", "请先登录！");
            alert->show();
            weak = alert;
        }
        ASSERT_FALSE(weak.expired()) << c.name;
        if (c.fromCode) {
            // The temporary from lock() keeps the wrapper alive until this statement ends, so it
            // no longer counts when expiry is checked below.
            weak.lock()->alertView->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(driver.tapAlertButton(1)) << c.name;
        }
        EXPECT_TRUE(weak.expired()) << c.name;
        EXPECT_TRUE(driver.alerts().empty()) << c.name;
        EXPECT_TRUE(kit::testing::Driver(screen->view()).findAll<RestUIAlertView>().empty()) << c.name;
    }
}

}  // namespace
}  // namespace re_login_test
}  // namespace mw

/*
 * Pushes the recharge web page onto a navigation stack in a key window and checks what it loads,
 * shows and refuses. Each test first sets the application's delegate, with or without a user, and
 * only then shows the screen, because the page address is built from that user's id while the
 * screen comes up. The shared application and the main bundle's settings are global state, which
 * the fixture prepares before each test. Requests the screen might send would land in a scripted
 * transport, so no real server is involved.
 */
#include "funds/reacharge_web_view_controller.h"

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/common/hostile_addresses.h"

namespace mw {
namespace reacharge_web_view_controller_test {
namespace {

class RechargePageTest : public kit::testing::TestCase {
  protected:
    RechargePageTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
    }
    // The application is a shared singleton, so the delegate and window state of one test must not
    // reach the next. This body runs while the window and page members still exist.
    ~RechargePageTest() override { kit::Application::shared().reset(); }

    void logIn(const std::string& userId) {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = userId;
        kit::Application::shared().setDelegate(delegate);
    }
    // Call this after the delegate is set. The push is not animated, and the drain runs queued
    // work, so tests can check the page without advancing the clock.
    void show() {
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(opener);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        page = kit::make<ReachargeWebViewController>();
        navigation->pushViewController(page, false);
        drain();
    }

    // Declared first and therefore destroyed last, so the scripted transport outlives the page and
    // window members below.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ReachargeWebViewController> page;
};

TEST_F(RechargePageTest, TheCurrentUsersPageFillsTheScreenUnderItsOwnBar) {
    logIn("123");
    show();
    EXPECT_EQ(page->title(), "充   值");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->style, kit::BarButtonItemStyle::Done);
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());

    EXPECT_EQ(page->view()->backgroundColor, kit::Color::whiteColor());
    EXPECT_EQ(page->webView->request().url, "http://server.test/front/account/recharge?id=123");
    EXPECT_TRUE(page->webView->scalesPageToFit);
    EXPECT_EQ(page->webView->frame().origin, kit::Point{});
    // The page asks nothing of the service itself.
    EXPECT_EQ(transport->count(), 0u);

    // The spinner is never started, so it never shows.
    ASSERT_NE(page->activityView, nullptr);
    EXPECT_EQ(page->activityView->superview(), page->webView);
    EXPECT_EQ(page->activityView->frame().size, (kit::Size{32, 32}));
    EXPECT_EQ(page->activityView->style(), kit::ActivityIndicatorViewStyle::White);
    // Thirty seconds pass so that a delayed start of the spinner would be caught too.
    advance(30);
    EXPECT_FALSE(page->activityView->isAnimating());
    EXPECT_TRUE(page->activityView->hidden);
}

TEST_F(RechargePageTest, BackPopsAtOnce) {
    logIn("123");
    show();
    const auto& items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    // The clock is not advanced after the tap, so the opener must already be on top when the tap
    // returns.
    EXPECT_FALSE(navigation->lastOperationAnimated());
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(RechargePageTest, WithoutAUserThePromptAndNoPage) {
    // This delegate exists but is given no user, which is the state the screen answers with the
    // login prompt.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    show();
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
    EXPECT_EQ(driver.topAlert()->message, "亲，未登录或登录过期，请重新登录！");
    EXPECT_TRUE(page->webView->request().url.empty());
    EXPECT_FALSE(page->webView->isLoading());
}

// The page comes from the network: its links open only web addresses.
TEST_F(RechargePageTest, LinksInThePageOpenOnlyWebAddresses) {
    logIn("123");
    show();
    for (const auto& address : testing::hostileAddresses())
        EXPECT_FALSE(page->webView->navigate(kit::WebRequest(address))) << address;
    // The refused addresses leave the first page's request in place.
    EXPECT_EQ(page->webView->request().url, "http://server.test/front/account/recharge?id=123");
    // An ordinary web address on another host is accepted, which shows that the refusals above
    // depend on the address and that navigation is not blocked altogether.
    EXPECT_TRUE(page->webView->navigate(kit::WebRequest("https://pay.server.test/")));
}

}  // namespace
}  // namespace reacharge_web_view_controller_test
}  // namespace mw

#include "app/app_shell.h"

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/base_tab_bar_vc.h"
#include "app/tab_view_controller.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/base_vc.h"
#include "user/application_shell.h"

namespace mw {
namespace app_shell_test {
namespace {

class AppShellTest : public kit::testing::TestCase {
  protected:
    AppShellTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
    ~AppShellTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        installAppShell();
    }

    // The title of the back item a base screen gets when pushed over `below`.
    std::string backTitleOver(const std::shared_ptr<kit::ViewController>& below) {
        auto nav = kit::make<BaseNavigationVC>(below);
        window = kit::make<kit::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto screen = kit::make<BaseVC>();
        nav->pushViewController(screen, false);
        auto item = screen->navigationItem()->leftBarButtonItem();
        auto back = item ? std::dynamic_pointer_cast<kit::Button>(item->customView) : nullptr;
        return back ? back->currentTitle() : "(no back item)";
    }

    std::shared_ptr<kit::Window> window;
};

// A program that never made a delegate would leave common/ and user/ without
// a login prompt and without a user.
TEST_F(AppShellTest, MakingTheDelegateInstallsTheShell) {
    ApplicationShell::install(nullptr);
    ASSERT_EQ(ApplicationShell::installed(), nullptr);

    auto delegate = kit::make<AppDelegate>();
    kit::Application::shared().setDelegate(delegate);
    const auto* shell = dynamic_cast<const AppShell*>(ApplicationShell::installed());
    ASSERT_NE(shell, nullptr);

    EXPECT_EQ(shell->currentUser(), nullptr);
    delegate->userInfo = kit::make<UserInfo>();
    EXPECT_EQ(shell->currentUser(), delegate->userInfo);
}

// Only the blue tab controller lends its title to the back item of the screen
// over it; the main tab controller is the one that withholds the base item.
TEST_F(AppShellTest, TellsTheApplicationsTabControllersApart) {
    auto blueTabs = kit::make<BaseTabBarVC>();
    blueTabs->navigationItem()->setTitle("投资");
    EXPECT_EQ(backTitleOver(blueTabs), "投资");

    auto plainTabs = kit::make<kit::TabBarController>();
    plainTabs->navigationItem()->setTitle("投资");
    EXPECT_EQ(backTitleOver(plainTabs), "返回");

    const AppShell shell;
    EXPECT_TRUE(shell.isTabController(*TabViewController::shareTableView()));
    EXPECT_FALSE(shell.isTabController(*blueTabs));
    EXPECT_FALSE(shell.isTabController(*plainTabs));
    EXPECT_FALSE(shell.lendsBackTitle(*TabViewController::shareTableView()));
}

}  // namespace
}  // namespace app_shell_test
}  // namespace mw

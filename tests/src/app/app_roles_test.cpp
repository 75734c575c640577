/*
 * Exercises the three roles, session, navigator and screen factory, through which lower code
 * reaches the application. The tests go from roles nobody has installed, through the installation
 * that comes with making a delegate, to how the installed navigator treats different tab
 * controllers. The application object and the main tab controller are shared by the whole process,
 * so the fixture resets both around each test. User state is checked through the delegate's own
 * fields, which the session must read and write.
 */
#include "app/app_roles.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "account/financial_bills_view_controller.h"
#include "app/app_delegate.h"
#include "app/app_navigator.h"
#include "app/base_tab_bar_vc.h"
#include "app/tab_view_controller.h"
#include "borrow/borrowing_bill_view_controller.h"
#include "common/role_not_installed.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/base_vc.h"
#include "screen/navigator.h"
#include "screen/screen_factory.h"
#include "src/test_roles.h"
#include "user/current_user.h"
#include "user/session.h"

namespace mw {
namespace app_roles_test {
namespace {

using testing::installApplicationRoles;

class AppRolesTest : public kit::testing::TestCase {
  protected:
    // Resetting here as well as in the destructor keeps a test independent of whatever ran before
    // it, including tests that use another fixture.
    AppRolesTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
    ~AppRolesTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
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
        // A missing item and a custom view that is not a button both end as null, so the caller
        // gets a readable mismatch instead of a null dereference.
        auto back = item ? std::dynamic_pointer_cast<kit::Button>(item->customView) : nullptr;
        return back ? back->currentTitle() : "(no back item)";
    }

    // Held by the fixture so that the window outlives backTitleOver(); a second call replaces the
    // first window.
    std::shared_ptr<kit::Window> window;
};

// Nothing below the application can reach a role nobody installed: each use
// throws, naming the role, instead of answering as if nobody were signed in
// or there were no tabs.
TEST_F(AppRolesTest, EachUseOfARoleNobodyInstalledThrowsNamingIt) {
    const struct {
        const char* use;
        // Wrapped in a function so that building the table runs nothing; the throw then happens
        // inside the loop's try block.
        std::function<void()> call;
        std::string role;
    } uses[] = {
        {"currentUser", [] { currentUser(); }, "Session"},
        {"currentUserId", [] { currentUserId(); }, "Session"},
        {"setCurrentUser", [] { setCurrentUser(nullptr); }, "Session"},
        {"pushIds", [] { Session::installed().pushIds(); }, "Session"},
        {"showMainContainer", [] { showMainContainer(*kit::make<BaseVC>()); }, "Navigator"},
        {"mainTabs", [] { mainTabs(); }, "Navigator"},
        {"presentLogin", [] { Navigator::installed().presentLogin(*kit::make<BaseVC>(), true); },
         "Navigator"},
        {"makeLenderBills", [] { ScreenFactory::installed().makeLenderBills(); }, "ScreenFactory"},
    };
    for (const auto& use : uses) {
        SCOPED_TRACE(use.use);
        try {
            use.call();
            // This failure is not fatal, so the remaining rows still run.
            ADD_FAILURE() << "no throw";
        } catch (const RoleNotInstalled& error) {
            EXPECT_EQ(error.role(), use.role);
            // Searching backwards from position 0 can match only at the start, so 0 means the
            // message begins with the expected text, such as "Session used before one was
            // installed". Whatever follows is left open.
            EXPECT_EQ(std::string(error.what()).rfind(use.role + " used before one was installed", 0), 0u)
                << error.what();
        }
    }
}

// A program that never made a delegate would leave the lower folders without
// a login prompt and without a user.
TEST_F(AppRolesTest, MakingTheDelegateInstallsTheSessionNavigatorAndScreenFactory) {
    // Without these preconditions, roles left over from earlier would let the checks below pass
    // even if the delegate installed nothing.
    ASSERT_FALSE(Session::isInstalled());
    ASSERT_FALSE(Navigator::isInstalled());
    ASSERT_FALSE(ScreenFactory::isInstalled());

    auto delegate = kit::make<AppDelegate>();
    kit::Application::shared().setDelegate(delegate);
    // The pointer form of the cast gives null for another navigator type, where the reference form
    // would throw.
    ASSERT_NE(dynamic_cast<const AppNavigator*>(&Navigator::installed()), nullptr);
    EXPECT_EQ(mainTabs(), TabViewController::shareTableView());
    EXPECT_NE(
        dynamic_cast<const FinancialBillsViewController*>(ScreenFactory::installed().makeLenderBills().get()),
        nullptr);
    auto borrowerBills = std::dynamic_pointer_cast<BorrowingBillViewController>(
        ScreenFactory::installed().makeBorrowerBills(1));
    ASSERT_NE(borrowerBills, nullptr);
    // The argument 1 given to makeBorrowerBills() must arrive in the screen's curr.
    EXPECT_EQ(borrowerBills->curr, 1);

    EXPECT_EQ(currentUser(), nullptr);
    // Checked in both directions: a user put in the delegate's field shows up in currentUser(),
    // and setCurrentUser() changes that same field. A session keeping its own separate user would
    // fail here.
    delegate->userInfo = kit::make<UserInfo>();
    EXPECT_EQ(currentUser(), delegate->userInfo);
    auto other = kit::make<UserInfo>();
    setCurrentUser(other);
    EXPECT_EQ(delegate->userInfo, other);
    // With neither id set there is no value at all, rather than a pair of empty strings.
    EXPECT_EQ(Session::installed().pushIds(), std::nullopt);
    delegate->userId = "u";
    delegate->channelId = "c";
    const auto ids = Session::installed().pushIds();
    // Fatal, because the next lines dereference the optional.
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->userId, "u");
    EXPECT_EQ(ids->channelId, "c");
}

// Only the blue tab controller lends its title to the back item of the screen
// over it; the main tab controller is the one that withholds the base item.
TEST_F(AppRolesTest, TellsTheApplicationsTabControllersApart) {
    installApplicationRoles();
    auto blueTabs = kit::make<BaseTabBarVC>();
    blueTabs->navigationItem()->setTitle("投资");
    EXPECT_EQ(backTitleOver(blueTabs), "投资");

    auto plainTabs = kit::make<kit::TabBarController>();
    // The same title as on the blue tabs, so the differing back titles, "投资" and "返回", come from
    // the controller's type and not its text.
    plainTabs->navigationItem()->setTitle("投资");
    EXPECT_EQ(backTitleOver(plainTabs), "返回");

    const AppNavigator navigator;
    EXPECT_TRUE(navigator.isTabController(*TabViewController::shareTableView()));
    EXPECT_FALSE(navigator.isTabController(*blueTabs));
    EXPECT_FALSE(navigator.isTabController(*plainTabs));
    // Being the tab controller and lending a title are separate answers: the main one is the
    // former without doing the latter.
    EXPECT_FALSE(navigator.lendsBackTitle(*TabViewController::shareTableView()));
}

}  // namespace
}  // namespace app_roles_test
}  // namespace mw

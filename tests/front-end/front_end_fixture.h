#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "user/app_default_util.h"
#include "user/user_info.h"

namespace frontend::testing {

// The owner the lock's tests remember: the Z they draw, and what the server
// answers their login with.
inline const std::vector<int> kOwnersZ{0, 1, 2, 4, 6, 7, 8};
inline constexpr const char* kOwnersLoginAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "lender01", "id": "10086",
    "accountAmount": "12345678.91", "availableBalance": "0.12", "hasEmail": "1", "hasMobile": "0"})";

// The controller the user sees: down through what the window presents,
// navigation containers, tabs and the side menu.
inline std::shared_ptr<kit::ViewController> visibleScreen(const std::shared_ptr<kit::ViewController>& root) {
    std::shared_ptr<kit::ViewController> current = root->topPresentedController();
    for (;;) {
        std::shared_ptr<kit::ViewController> next;
        if (auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(current)) {
            next = navigation->topViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(current)) {
            next = tabs->selectedViewController();
        } else if (auto menu = std::dynamic_pointer_cast<kit::SideMenuController>(current)) {
            next = menu->isMenuVisible() ? menu->menuViewController() : menu->contentViewController();
        }
        if (!next) return current;
        current = std::move(next);
    }
}

// The client as the front end finds it: launched past the first-launch guide
// on the manual clock, with a scripted network that leaves every request
// waiting, showing the Home tab of the main container.
class FrontEndTest : public kit::testing::TestCase {
  protected:
    FrontEndTest() {
        mw::TabViewController::resetShared();
        kit::Application::shared().reset();
        mw::AppDefaultUtil::sharedInstance()->setFirstLancher(true);
        delegate = kit::make<mw::AppDelegate>();
        app.setDelegate(delegate);
        {
            const kit::testing::StepWatch::Step step("the launch");
            app.launch();
        }
        drain();
    }
    ~FrontEndTest() override {
        // Transitions still running hold their screens.
        advance(1);
        kit::AlertView::reset();
        kit::ActionSheet::reset();
        kit::Application::shared().reset();
        mw::TabViewController::resetShared();
    }

    // The process starts again on what is kept, as the program's main starts it.
    void relaunch() {
        app.reset();
        mw::TabViewController::resetShared();
        delegate = kit::make<mw::AppDelegate>();
        app.setDelegate(delegate);
        app.launch();
        advance(1);
    }
    // The owner's login remembered as a login leaves it, and their Z with it
    // or not.
    static void rememberOwner(bool gesture) {
        const auto defaults = mw::AppDefaultUtil::sharedInstance();
        defaults->setDefaultUserName("lender01");
        defaults->setDefaultAccount("13800138000");
        defaults->setDefaultUserPassword("1614EE6507EC5AB7F3818D315994F026");
        defaults->setGesturesPasswordWithAccount(
            "lender01", gesture ? std::optional<std::string>("0,1,2,4,6,7,8") : std::nullopt);
    }
    // Someone logged in on the withdrawal screen, which `gallery` opens: its
    // balance, card and signed requests are that user's.
    void openWithdrawalSignedIn(ScreenGallery& gallery) {
        auto user = kit::make<mw::UserInfo>();
        user->userId = "10086";
        user->userName = "lender01";
        delegate->userInfo = user;
        ASSERT_TRUE(gallery.open("WithdrawalViewController").value("ok", false));
        advance(1);
        ASSERT_EQ(screenClass(), "WithdrawalViewController");
    }

    std::shared_ptr<kit::Window> window() const { return app.keyWindow(); }
    std::string screenClass() const {
        return ScreenState::visibleScreenClass(*window()->rootViewController());
    }
    // A view of the key window's tree, and its centre on the screen.
    std::shared_ptr<kit::View> findView(const std::function<bool(const kit::View&)>& predicate) const {
        std::function<std::shared_ptr<kit::View>(const std::shared_ptr<kit::View>&)> visit =
            [&](const std::shared_ptr<kit::View>& view) -> std::shared_ptr<kit::View> {
            if (view->hidden) return nullptr;
            if (predicate(*view)) return view;
            for (const auto& child : view->subviews()) {
                if (auto found = visit(child)) return found;
            }
            return nullptr;
        };
        return visit(window());
    }
    static kit::Point centreOf(const kit::View& view) {
        const kit::Rect frame = view.convertRect(view.bounds(), nullptr);
        return {frame.midX(), frame.midY()};
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::Application& app = kit::Application::shared();
    std::shared_ptr<mw::AppDelegate> delegate;
};

}  // namespace frontend::testing

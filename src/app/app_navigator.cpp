/*
 * Answers the screens' navigation requests by passing them to the delegate, the shared tab
 * controller or a newly made login screen, and tells controllers apart by their dynamic type.
 */
#include "app/app_navigator.h"

#include "app/app_delegate.h"
#include "app/base_tab_bar_vc.h"
#include "app/tab_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "signin/login_view_controller.h"

namespace mw {

void AppNavigator::showMainContainer(const kit::ViewController& asker) const {
    // The delegate's answer is dropped: when it refuses because the client is locked, the root
    // stays and the caller is not told.
    AppDelegate::showMainContainer(asker);
}

std::shared_ptr<kit::TabBarController> AppNavigator::tabs() const {
    return TabViewController::shareTableView();
}

void AppNavigator::presentLogin(kit::ViewController& screen, bool withoutBackItem) const {
    auto login = kit::make<LoginViewController>();
    login->isHideLeftBtn = withoutBackItem;
    screen.presentViewController(kit::make<BaseNavigationVC>(login), false);
}

bool AppNavigator::isTabController(const kit::ViewController& controller) const {
    // A subclass of TabViewController passes too.
    return dynamic_cast<const TabViewController*>(&controller) != nullptr;
}

bool AppNavigator::lendsBackTitle(const kit::ViewController& below) const {
    return dynamic_cast<const BaseTabBarVC*>(&below) != nullptr;
}

}  // namespace mw

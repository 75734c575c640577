#include "app/app_shell.h"

#include "app/app_delegate.h"
#include "app/base_navigation_vc.h"
#include "app/base_tab_bar_vc.h"
#include "app/tab_view_controller.h"
#include "net/change_ledger.h"
#include "signin/login_view_controller.h"

namespace mw {

std::shared_ptr<UserInfo> AppShell::currentUser() const {
    return mw::currentUser();
}

void AppShell::presentLogin(kit::ViewController& screen, bool withoutBackItem) const {
    auto login = kit::make<LoginViewController>();
    login->isHideLeftBtn = withoutBackItem;
    screen.presentViewController(kit::make<BaseNavigationVC>(login), false);
}

bool AppShell::isTabController(const kit::ViewController& controller) const {
    return dynamic_cast<const TabViewController*>(&controller) != nullptr;
}

bool AppShell::lendsBackTitle(const kit::ViewController& below) const {
    return dynamic_cast<const BaseTabBarVC*>(&below) != nullptr;
}

void installAppShell() {
    static const auto shell = std::make_shared<const AppShell>();
    ApplicationShell::install(shell);
    ChangeLedger::setSignedInUser([] { return currentUserId(); });
}

}  // namespace mw

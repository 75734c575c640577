#pragma once

#include <memory>

#include "user/application_shell.h"

namespace mw {

// The application's side of ApplicationShell: the delegate's user and push
// ids, its main container, the login screen in a BaseNavigationVC, the
// TabViewController and the BaseTabBarVC, and the screens it makes for lower
// ones.
// It keeps nothing of its own, so one serves the whole process.
class AppShell final : public ApplicationShell {
  public:
    std::shared_ptr<UserInfo> currentUser() const override;
    void setCurrentUser(std::shared_ptr<UserInfo> user) const override;
    std::optional<PushIds> pushIds() const override;
    void showMainContainer() const override;
    std::shared_ptr<kit::TabBarController> tabs() const override;
    void presentLogin(kit::ViewController& screen, bool withoutBackItem) const override;
    bool isTabController(const kit::ViewController& controller) const override;
    bool lendsBackTitle(const kit::ViewController& below) const override;
    std::shared_ptr<kit::ViewController> makeLenderBills() const override;
    std::shared_ptr<kit::ViewController> makeBorrowerBills(std::int32_t curr) const override;
    std::shared_ptr<kit::ViewController> makeAuditMaterials() const override;
};

// Installs the one AppShell; what AppDelegate does as it is made, and what a
// test program does at its start for the screens it shows without one.
void installAppShell();

}  // namespace mw

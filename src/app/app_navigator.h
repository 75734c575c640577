#pragma once

#include <memory>

#include "screen/navigator.h"

namespace mw {

// The application's navigator: the delegate's main container, the
// TabViewController, the login screen in a BaseNavigationVC, and the
// BaseTabBarVC that lends its title to the back item over it. It keeps
// nothing of its own, so one serves the whole process.
class AppNavigator final : public Navigator {
  public:
    void showMainContainer(const kit::ViewController& asker) const override;
    std::shared_ptr<kit::TabBarController> tabs() const override;
    void presentLogin(kit::ViewController& screen, bool withoutBackItem) const override;
    bool isTabController(const kit::ViewController& controller) const override;
    bool lendsBackTitle(const kit::ViewController& below) const override;
};

}  // namespace mw

#pragma once

#include <memory>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/view_controller.h"
#include "screen/navigator.h"

namespace mw::testing {

// A navigator of the test's own: a plain tab controller of its own as the
// main tabs, and a record of what the screens asked of it instead of the
// application's containers and login screen.
class TestNavigator final : public Navigator {
  public:
    struct LoginPrompt {
        const kit::ViewController* from;
        bool withoutBackItem;
    };

    void showMainContainer(const kit::ViewController&) const override { ++mainContainersShown; }
    std::shared_ptr<kit::TabBarController> tabs() const override { return mainTabs; }
    void presentLogin(kit::ViewController& screen, bool withoutBackItem) const override {
        loginPrompts.push_back({&screen, withoutBackItem});
    }
    bool isTabController(const kit::ViewController& controller) const override {
        return &controller == mainTabs.get();
    }
    bool lendsBackTitle(const kit::ViewController& below) const override {
        return titleLender && &below == titleLender.get();
    }

    std::shared_ptr<kit::TabBarController> mainTabs = kit::make<kit::TabBarController>();
    // The one screen whose title the back item of a screen over it takes.
    std::shared_ptr<kit::ViewController> titleLender;
    mutable int mainContainersShown = 0;
    mutable std::vector<LoginPrompt> loginPrompts;
};

}  // namespace mw::testing

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "user/app_default_util.h"

namespace mw::testing {

// A fresh process on the manual clock with a scripted network: launches the
// application with a new AppDelegate, as the program's main does, and reads
// what the window shows.
class StartUpTest : public kit::testing::TestCase {
  protected:
    StartUpTest() { TabViewController::resetShared(); }
    ~StartUpTest() override {
        // Presentations still animating end first: a running one holds its screens.
        advance(1);
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    std::shared_ptr<AppDelegate> launch(const kit::Json& launchOptions = kit::Json()) {
        delegate = kit::make<AppDelegate>();
        app.setDelegate(delegate);
        {
            const kit::testing::StepWatch::Step step("the launch");
            EXPECT_TRUE(app.launch(launchOptions));
        }
        drain();
        return delegate;
    }

    // A later launch: the guide has been shown.
    void rememberLaunched() { defaults->setFirstLancher(true); }
    // What a login and a gesture setup leave behind.
    void rememberLogin(bool withGesture) {
        defaults->setDefaultUserName("lender01");
        defaults->setDefaultAccount("13800138000");
        defaults->setDefaultUserPassword("5A1F0C3E9B7D2468");
        if (withGesture) defaults->setGesturesPasswordWithAccount("lender01", "0,4,8,5");
    }

    std::shared_ptr<kit::ViewController> root() const {
        auto window = delegate ? delegate->window() : nullptr;
        return window ? window->rootViewController() : nullptr;
    }
    // The screen the user sees at the top of the presentation chain, looking
    // into a navigation container.
    std::shared_ptr<kit::ViewController> topScreen() const {
        auto window = delegate ? delegate->window() : nullptr;
        auto top = window ? window->topViewController() : nullptr;
        if (auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(top)) {
            return navigation->topViewController();
        }
        return top;
    }
    // The screen at the root of the container presented over the window's root.
    template <class T>
    std::shared_ptr<T> presentedDetail() const {
        auto presenter = root();
        auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(
            presenter ? presenter->presentedViewController() : nullptr);
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<T>(navigation->viewControllers().front());
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::Application& app = kit::Application::shared();
    std::shared_ptr<AppDefaultUtil> defaults = AppDefaultUtil::sharedInstance();
    std::shared_ptr<AppDelegate> delegate;
};

}  // namespace mw::testing

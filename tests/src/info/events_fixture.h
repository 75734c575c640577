/*
 * Gives tests a logged-in app whose shared state is reset before and after each test, and a
 * transport whose requests they answer by index. A test shows a screen with showInWindow, reads
 * what it asked with sent or lastSent, and replies with respond or respondLast.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/share_kit.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "user/user_info.h"

namespace mw::testing {

// The Events tab's and the news pages' tests: the demo lender logged in, the
// server at a known address, a scripted transport and a window to show
// screens in.
class EventsTestCase : public kit::testing::TestCase {
  protected:
    static constexpr const char* kBase = "http://server.test";
    using Params = std::map<std::string, std::string>;

    // Shared objects are reset before the address, network and user are set. The members already
    // exist when this body runs, so logIn can use app.
    EventsTestCase() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", kBase);
        kit::Reachability::setNetworkAvailable(true);
        logIn("10086");
        kit::Application::shared().setDelegate(app);
    }
    // Requests still open are abandoned first, while the members are alive, so none is left
    // waiting when the shared state is reset.
    ~EventsTestCase() override {
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        HUDManager::reset();
    }

    // Puts a new user object in place and posts no notification. Screens that listen for a login
    // hear nothing until a test posts it.
    void logIn(const std::string& userId) {
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = userId;
        app->userInfo->userName = "demo";
    }

    // `screen` as the root of a navigation container filling a new window.
    std::shared_ptr<kit::NavigationController> showInWindow(
        const std::shared_ptr<kit::ViewController>& screen) {
        auto navigation = kit::make<BaseNavigationVC>(screen);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
        return navigation;
    }

    // The status is 200 even for a refusal, which is told by the JSON body alone.
    void respond(std::size_t index, const kit::Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    // Needs at least one request sent, as the index is the count less one.
    void respondLast(const kit::Json& reply) { respond(transport->count() - 1, reply); }

    // What request `index` carried, without the signature's keys.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    Params lastSent() const { return sent(transport->count() - 1); }

    // A hidden banner reads as empty, so old text is not mistaken for a new message.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    void dismissBanner() { kit::Banner::shared()->dismiss(); }

    // Declared before app, so it is in place when app is built and is destroyed after it.
    kit::testing::ScopedScriptedTransport transport;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

}  // namespace mw::testing

/*
 * Builds the setting in which a single security screen is driven like a running app: a logged-in
 * user, a key window over a navigation container, and a scripted transport that holds requests
 * until a test answers them. A test pushes its screen, acts through the driver, finds a request by
 * its OPT code and feeds it a body, then reads banners, alerts or the stack. Replies and pushes
 * are drained before the helpers return, so checks can follow at once.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw::testing {

// A security screen pushed onto a container in the key window of a running
// application, with the demo user logged in, over the scripted transport.
class SecurityScreenTest : public NetTestCase {
  protected:
    using Params = std::map<std::string, std::string>;

    // The shared application is reset first, because it outlives a single test and could still
    // hold the previous one's delegate and windows.
    SecurityScreenTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        app->userInfo->userName = "demo";
        app->userInfo->mobile = "13800138000";
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // Outstanding requests are dropped while the fixture's members still exist, since members are
    // destroyed after this body.
    ~SecurityScreenTest() override {
        transport->abandonPending();
        kit::Application::shared().reset();
    }

    void logOut() { app->userInfo = nullptr; }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        drain();
    }
    // The service requests sent so far (the server-time fetches left out).
    std::vector<Params> sent() const {
        // `_t` and `_s` are left out so that expected maps can be written literally. Each call
        // rebuilds the list from the transport.
        std::vector<Params> out;
        for (const auto& request : transport->requests()) {
            if (request.path != "/app/services") continue;
            Params params;
            for (const auto& [key, value] : request.query) {
                if (key != "_t" && key != "_s") params[key] = value;
            }
            out.push_back(params);
        }
        return out;
    }
    // The index in the transport of the latest service request of `opt`, or -1.
    int lastOf(const std::string& opt) const {
        // The count is cast before the subtraction, so an empty transport starts at -1 and skips
        // the loop instead of wrapping around. The result indexes the whole transport, not the
        // filtered list of `sent()`.
        for (int i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            const auto& request = transport->request(static_cast<std::size_t>(i));
            if (request.path == "/app/services" && request.parameter("OPT") == opt) return i;
        }
        return -1;
    }
    void answer(int index, const std::string& body) {
        // Stops the -1 of `lastOf` before it is cast to a huge index. A failure leaves this helper
        // only, and the calling test runs on.
        ASSERT_GE(index, 0);
        transport->respond(static_cast<std::size_t>(index), 200, "text/plain", body);
        drain();
    }
    void answerLast(const std::string& opt, const std::string& body) { answer(lastOf(opt), body); }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    kit::BannerKind bannerKind() const { return driver.banner().kind; }
    bool reLoginShown() const {
        const auto alert = driver.topAlert();
        return alert && alert->title == "登录提示";
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(root);
    kit::testing::Driver driver;
};

}  // namespace mw::testing

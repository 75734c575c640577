/*
 * Sets up and tears down the surroundings that the calculator screen tests run in. The constructor
 * resets the shared application, installs a delegate with its user and shows a window rooted at
 * `opener`. A test then pushes its screen, plays the server through `answer` and reads requests
 * back through `sent`. `push` and `answer` drain afterwards, so a test can check the outcome on
 * its next line.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "user/user_info.h"

namespace mw::testing {

// The repayment types as the server lists them.
inline constexpr const char* kTypes = R"({"error": "-1", "msg": "", "repayments": [
    {"id": 1, "name": "按月等额本息"}, {"id": "2", "name": "按月付息，到期还本"},
    {"id": 3, "name": "一次性还本付息"}, {"id": 4, "name": "按季付息，到期还本"}]})";

// A calculator pushed onto a navigation container in a key window, a logged-in
// demo user, a scripted transport and the network on.
class CalculatorTestCase : public kit::testing::TestCase {
  protected:
    // The reset comes first, so that state left in the shared application does not mix with the
    // delegate and window installed below.
    CalculatorTestCase() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
        opener = kit::make<kit::ViewController>();
        navigation = kit::make<kit::NavigationController>(opener);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    // The network flag goes back on because it is set through a static call and a test may have
    // switched it off.
    ~CalculatorTestCase() override {
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Needs at least one request sent, since the index is `count() - 1`.
    void answerLast(const std::string& body) { answer(transport->count() - 1, body); }
    std::string sent(std::size_t index, std::string_view key) const {
        return transport->request(index).parameter(key).value_or("<none>");
    }
    std::string lastSent(std::string_view key) const { return sent(transport->count() - 1, key); }
    // An empty string means that no banner is showing.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::ViewController> opener;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::Window> window;
};

}  // namespace mw::testing

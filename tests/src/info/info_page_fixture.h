/*
 * Sets up a key window with a navigation container over the scripted transport, so a page can be
 * pushed, answered and popped without animation. Tests name a request by its OPT value: the
 * helpers look up the newest service request with that value, then reply to it, fail it or ask
 * whether it was cancelled. Each step that can queue work drains it, so results can be checked
 * directly afterwards. Shared application, banner and image loader state is reset around each
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/error.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw::testing {

// A page of the company, help, partner or event family pushed onto a
// container in the key window, over the scripted transport; nobody is logged in.
class InfoPageTest : public NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    using Params = std::map<std::string, std::string>;

    // The members are already built when this body runs, with applicationRoles first because it is
    // declared ahead of the window and container. The application is reset before the window
    // becomes key, so the reset cannot undo that.
    InfoPageTest() {
        kit::Application::shared().reset();
        kit::ImageLoader::reset();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    ~InfoPageTest() override {
        // Runs while the window and its screens still exist, since members are destroyed only
        // after this body.
        transport->abandonPending();
        kit::Banner::shared()->dismiss();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // A new window and container on a screen of `size`.
    void useScreen(const kit::Size& size) {
        // The size is set before the window is made. The members are replaced too, so a container
        // saved earlier is no longer the one on screen.
        kit::Application::shared().setMainScreenSize(size);
        window = kit::make<kit::Window>();
        root = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
    }
    void push(const std::shared_ptr<kit::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        drain();
    }
    void pop() {
        navigation->popViewController(false);
        drain();
    }
    // The service requests sent so far (signature and time left out).
    std::vector<Params> sent() const {
        std::vector<Params> out;
        for (const auto& request : transport->requests()) {
            // Only service calls count, so an empty result does not mean that the transport was
            // idle.
            if (request.path != "/app/services") continue;
            Params params;
            for (const auto& [key, value] : request.query) {
                // These two are dropped so that tests can compare the whole map exactly and notice
                // an extra parameter.
                if (key != "_t" && key != "_s") params[key] = value;
            }
            out.push_back(params);
        }
        return out;
    }
    // The transport index of the latest service request of `opt`, or -1.
    int lastOf(const std::string& opt) const {
        // The cast comes before the subtraction: with no requests the index starts at -1 and the
        // loop is skipped, where an unsigned count would wrap. The result indexes all transport
        // requests, not the list from sent().
        for (int i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            const auto& request = transport->request(static_cast<std::size_t>(i));
            if (request.path == "/app/services" && request.parameter("OPT") == opt) return i;
        }
        return -1;
    }
    void answer(const std::string& opt, const kit::Json& reply) { answerText(opt, reply.dump()); }
    void answerText(const std::string& opt, const std::string& body) {
        const int index = lastOf(opt);
        // Stops before -1 is cast to an index. A fatal assertion leaves only this helper, so the
        // calling test goes on.
        ASSERT_GE(index, 0) << "no request of " << opt;
        transport->respond(static_cast<std::size_t>(index), 200, "text/plain", body);
        drain();
    }
    void failTransport(const std::string& opt) {
        const int index = lastOf(opt);
        ASSERT_GE(index, 0);
        transport->fail(static_cast<std::size_t>(index), kit::Error::timedOut());
        drain();
    }
    // False also when no such request was ever sent.
    bool wasCancelled(const std::string& opt) const {
        const int index = lastOf(opt);
        return index >= 0 && transport->wasCancelled(static_cast<std::size_t>(index));
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    static kit::Json refused(const std::string& message) { return {{"error", "-3"}, {"msg", message}}; }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(root);
    kit::testing::Driver driver;
};

}  // namespace mw::testing

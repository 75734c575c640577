/*
 * Checks the address rule at three levels: the string test itself, the calls that load or open an
 * address, and the start-up check of the configured addresses. The first test is a plain table
 * over kit::isSafeAddress. The other two write addresses into the settings of kit::Bundle::main()
 * before they act, because both the loading rule and requireKeySettings() depend on what is
 * configured there. Loading is judged by its effects: the request a web view ends up with, the
 * requests a scripted transport records, or the result of openURL.
 */
#include "net/server_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "kit/foundation/bundle.h"
#include "kit/foundation/url_check.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/web_view.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/url_image.h"

namespace mw {
namespace server_settings_test {
namespace {

// Adds no state of its own. GoogleTest builds a fresh instance for each test, so nothing passes
// from one test to another through the fixture.
class ServerSettingsTest : public kit::testing::TestCase {};

// Plain http is taken only to this machine; anything a parser could read as
// another host is not.
TEST_F(ServerSettingsTest, OnlyHttpsOrLoopbackAddressesAreSafe) {
    const struct {
        const char* address;
        bool safe;
    } cases[] = {
        {"https://server.example", true},
        {"HTTPS://server.example:8443/base", true},
        {"http://127.0.0.1:8780", true},
        {"http://127.8.9.10", true},
        {"http://localhost:8780/", true},
        {"http://LocalHost", true},
        {"http://[::1]:8780", true},
        {"http://[0:0:0:0:0:0:0:1]", true},
        {"http://server.example", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.1.server.example", false},
        {"http://localhost.server.example", false},
        {"http://127.0.0.1@server.example", false},
        {"http://server.example@127.0.0.1", false},
        {"http://127.0.0.1\\@server.example", false},
        {"http://127.0.0.1:80x", false},
        {"http://127.0.0.1:", false},
        {"http://[::1]server.example", false},
        {"http://[::ffff:127.0.0.1]", false},
        {"http://127.1", false},
        {"http://0x7f.0.0.1", false},
        {"http://server.example/127.0.0.1", false},
        {"http://server.example?localhost", false},
        {"http://", false},
        {"https://", false},
        {"https:///notice", false},
        {"https://:8443/notice", false},
        {"https://user@server.example", false},
        {"https:/server.example", false},
        {"https:server.example", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8780", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::isSafeAddress(c.address), c.safe) << c.address;
}

// Once the service is https, what its server names is held to the same rule:
// a page, a picture or a link the client would load or open over plain http
// to another host is refused, and so is a page's redirect there; a refused
// page says in its place why it is not shown. Under the stand-in's plain http
// on this machine, whatever it names loads.
TEST_F(ServerSettingsTest, ServerNamedAddressesKeepToTheRuleOnceTheServiceIsHttps) {
    // One transport serves the whole loop, so its list of requests grows from row to row and is
    // never compared with a fixed number.
    kit::testing::ScopedScriptedTransport transport;
    // Picture rows that expect a load look for a request on the transport, so they depend on
    // fetching being on.
    kit::ImageLoader::setFetchingEnabled(true);
    // With http among the openable schemes, a refused http link is down to the address rule and
    // not to a scheme nothing can open.
    kit::Application::shared().setOpenableSchemes({"http", "https"});
    // Picture goes through the image loader into a view, while PictureRead asks for the image
    // directly with a callback; the rule has to hold on both paths.
    enum class Kind { Page, Redirect, Picture, PictureRead, Opened };
    struct Case {
        const char* what;
        const char* service;
        Kind kind;
        const char* address;
        bool loads;
    };
    const char* https = "https://server.example";
    const char* standIn = "http://127.0.0.1:8780";
    // Picture rows each name a different file, so none depends on whether an earlier row's picture
    // was kept. In pages.example:8080 the text before the colon can be read as a scheme, which is
    // why addresses with a port but no scheme have rows of their own; localhost:8780/activate is
    // refused although it names this machine.
    const Case cases[] = {
        {"an https page", https, Kind::Page, "https://pages.example/notice", true},
        {"an http page", https, Kind::Page, "http://pages.example/notice", false},
        {"an HTTP page", https, Kind::Page, "HTTP://pages.example/terms", false},
        {"an http page on this machine", https, Kind::Page, "http://127.0.0.1:8780/notice", true},
        {"an http page behind a user part", https, Kind::Page, "http://127.0.0.1@pages.example/", false},
        {"a redirect to https", https, Kind::Redirect, "https://pages.example/moved", true},
        {"a redirect to http", https, Kind::Redirect, "http://pages.example/moved", false},
        {"an https picture", https, Kind::Picture, "https://cdn.example/a.png", true},
        {"an http picture", https, Kind::Picture, "http://cdn.example/b.png", false},
        {"an http picture on this machine", https, Kind::Picture, "http://localhost:8780/c.png", true},
        {"an http picture read at once", https, Kind::PictureRead, "http://cdn.example/d.png", false},
        {"an https picture read at once", https, Kind::PictureRead, "https://cdn.example/e.png", true},
        {"an http link opened", https, Kind::Opened, "http://pages.example/activate", false},
        {"an https link opened", https, Kind::Opened, "https://pages.example/activate", true},
        {"an http page written with one slash", https, Kind::Page, "http:/pages.example/notice", false},
        {"an https page with no host", https, Kind::Page, "https:///notice", false},
        {"a page with no scheme", https, Kind::Page, "pages.example/notice", false},
        {"a picture written with one slash", https, Kind::PictureRead, "http:/cdn.example/g.png", false},
        {"a picture with no scheme", https, Kind::PictureRead, "cdn.example/h.png", false},
        {"an http link written with one slash", https, Kind::Opened, "http:/pages.example/activate", false},
        {"a page with no scheme and a port", https, Kind::Page, "http.pages.example:8080/notice", false},
        {"a picture with no scheme and a port", https, Kind::PictureRead, "cdn.example:80/i.png", false},
        {"a link to this machine with no scheme", https, Kind::Opened, "localhost:8780/activate", false},
        {"a page with no scheme and only a port", https, Kind::Page, "pages.example:8080", false},
        {"an http page under the stand-in", standIn, Kind::Page, "http://pages.example/notice", true},
        {"an http picture under the stand-in", standIn, Kind::Picture, "http://cdn.example/f.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Bundle::main().overrideSetting("serverBaseAddress", c.service);
        // Taken before the row acts: if 2 requests are recorded here, a refused picture must leave
        // the count at 2.
        const std::size_t sent = transport->requests().size();
        switch (c.kind) {
            case Kind::Page:
            case Kind::Redirect: {
                auto view = kit::make<kit::WebView>(kit::Rect(0, 0, 320, 480));
                if (c.kind == Kind::Page) {
                    view->loadRequest(kit::WebRequest(c.address));
                } else {
                    // The start page is one the rule allows, so a refusal can only come from the
                    // second address.
                    view->loadRequest(kit::WebRequest("https://pages.example/start"));
                    view->navigate(kit::WebRequest(c.address), kit::WebViewNavigationType::Other);
                }
                // Comparing the equality with the expected flag checks both directions: a refused
                // address must not become the view's request.
                EXPECT_EQ(view->request().url == c.address, c.loads);
                if (!c.loads) {
                    // A view with no HTML yields an empty string, in which the address isn't
                    // found, so a page refused silently fails here.
                    EXPECT_NE(view->htmlString().value_or("").find(c.address), std::string::npos);
                }
                break;
            }
            case Kind::Picture: {
                auto view = kit::make<kit::ImageView>(kit::Rect(0, 0, 70, 70));
                kit::ImageLoader::setImage(*view, c.address, "default_head");
                // Nothing is drained first, so the request has to go out before setImage returns.
                EXPECT_EQ(transport->requests().size() > sent, c.loads);
                break;
            }
            case Kind::PictureRead:
                // The callback is empty because the row is judged by the request sent, not by the
                // picture delivered.
                kit::UrlImage::withContentsOfURL(c.address, [](std::shared_ptr<const kit::Image>) {});
                EXPECT_EQ(transport->requests().size() > sent, c.loads);
                break;
            case Kind::Opened:
                EXPECT_EQ(kit::Application::shared().openURL(c.address), c.loads);
                break;
        }
    }
}

// The client refuses to start over an address that would carry its traffic
// in the clear, naming the setting, as it does for a missing key.
TEST_F(ServerSettingsTest, StartUpRefusesAnAddressOffTls) {
    struct Case {
        const char* name;
        const char* service;
        const char* payment;
        const char* news;
        // Also picks the branch in the loop: null expects no exception, a name expects one whose
        // message contains it.
        const char* namedSetting;  // nullptr: starts
    };
    // Each refused row differs from the all-https row in a single address, so just one setting can
    // be the one named.
    const Case cases[] = {
        {"the stand-in on loopback http", "http://127.0.0.1:8780", "http://127.0.0.1:8780",
         "http://localhost:8780", nullptr},
        {"all https", "https://server.example", "https://pay.example", "https://news.example", nullptr},
        {"http service", "http://server.example", "https://pay.example", "https://news.example",
         "serverBaseAddress"},
        {"http payment", "https://server.example", "http://pay.example", "https://news.example",
         "paymentGatewayAddress"},
        {"https payment, http news", "https://server.example", "https://pay.example", "http://news.example",
         "newsPortalAddress"},
        {"no news address", "https://server.example", "https://pay.example", "", "newsPortalAddress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three settings are written on every row, so no row inherits an address from the one
        // before.
        kit::Bundle::main().overrideSetting("serverBaseAddress", c.service);
        kit::Bundle::main().overrideSetting("paymentGatewayAddress", c.payment);
        kit::Bundle::main().overrideSetting("newsPortalAddress", c.news);
        if (c.namedSetting == nullptr) {
            EXPECT_NO_THROW(requireKeySettings());
            continue;
        }
        // Caught by hand because the message is inspected too. ADD_FAILURE records a failure
        // without throwing, so the handler below doesn't swallow it.
        try {
            requireKeySettings();
            ADD_FAILURE() << "started over plain http";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // The quotes are part of the search, so the setting must appear quoted and in full,
            // not as a piece of a longer name.
            EXPECT_NE(message.find(std::string("\"") + c.namedSetting + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("https"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace server_settings_test
}  // namespace mw

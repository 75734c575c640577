/*
 * Checks how page HTML is rewritten before it shows, and which addresses a web view may then load.
 * The first two tests compare the text fixUpHTML returns, with default options and with changed
 * ones. The other two drive a kit::WebView and read its record of loads: one calls loadWebAddress
 * directly, the other follows links from loaded HTML under a WebSchemeGuard.
 */
#include "common/html_fix_up.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/ui/web_view.h"
#include "screen/web_address.h"
#include "screen/web_scheme_guard.h"
#include "src/common/hostile_addresses.h"

namespace mw {
namespace html_fix_up_test {
namespace {

constexpr const char* kBase = "http://m.example.test";

TEST(HTMLFixUp, ImagesOnlyDropsTheEmptyAltThenRewritesRootRelativeSources) {
    struct Case {
        const char* html;
        const char* fixed;
    };
    // Only a source written exactly as <img src="/ is rewritten. Single quotes, a second blank or
    // an attribute in between leave the tag as it was, as does a source with a host or without the
    // leading slash.
    const Case cases[] = {
        {"<p><img src=\"/u/a.jpg\"/></p>", "<p><img src=\"http://m.example.test/u/a.jpg\"/></p>"},
        // The removal runs first, so the source then stands right after "<img ".
        {"<img alt=\"\" src=\"/u/a.jpg\">", "<img src=\"http://m.example.test/u/a.jpg\">"},
        // An empty alt last before ">" (no blank after it) stays.
        {"<img src=\"/a.png\" alt=\"\">", "<img src=\"http://m.example.test/a.png\" alt=\"\">"},
        {"<img src=\"http://cdn.test/a.png\">", "<img src=\"http://cdn.test/a.png\">"},
        {"<img src=\"u/a.png\">", "<img src=\"u/a.png\">"},
        {"<img src='/a.png'>", "<img src='/a.png'>"},
        {"<img  src=\"/a.png\">", "<img  src=\"/a.png\">"},
        {"<img class=\"x\" src=\"/a.png\">", "<img class=\"x\" src=\"/a.png\">"},
        {"<img src=\"/1\"><img src=\"/2\">",
         "<img src=\"http://m.example.test/1\"><img src=\"http://m.example.test/2\">"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fixUpHTML(c.html, kBase), c.fixed) << c.html;
}

TEST(HTMLFixUp, WidthStyleAndEverySourceVariants) {
    HTMLFixUp sized;
    sized.width = 300;
    // The width is written with six decimals, and the style goes in only where a source is
    // rewritten: the absolute one below gets none.
    EXPECT_EQ(fixUpHTML("<img alt=\"\" src=\"/a.png\">", kBase, sized),
              "<img style=\"width:300.000000\" src=\"http://m.example.test/a.png\">");
    EXPECT_EQ(fixUpHTML("<img src=\"http://x/a.png\">", kBase, sized), "<img src=\"http://x/a.png\">");

    HTMLFixUp everySource;
    everySource.dropEmptyAlt = false;
    everySource.imagesOnly = false;
    // With both options off the empty alt stays, and the script's source gets the base as well as
    // the image's.
    EXPECT_EQ(
        fixUpHTML("<img alt=\"\" src=\"/a.png\"><script src=\"/s.js\">", kBase, everySource),
        "<img alt=\"\" src=\"http://m.example.test/a.png\"><script src=\"http://m.example.test/s.js\">");
}

TEST(WebAddress, OnlyHttpAndHttpsLoad) {
    struct Case {
        const char* address;
        bool loads;
    };
    const Case cases[] = {
        {"http://m.example.test/m/appSiteNotice?id=1", true},
        {"HTTPS://m.example.test/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tel://4008001234", false},
        {"http://", false},
        {"", false},
        {"/m/appAbout", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWebAddress(c.address), c.loads) << c.address;
        // A new view for each address, so the count of loads is 0 or 1 for this address alone.
        const auto view = kit::make<kit::WebView>();
        EXPECT_EQ(loadWebAddress(*view, c.address), c.loads) << c.address;
        EXPECT_EQ(view->loads().size(), c.loads ? 1u : 0u) << c.address;
    }
}

// The screen's own HTML shows, and reloads; a link in it opens only a web
// address, never "about:blank" (which would wipe the text) nor any other scheme.
TEST(WebSchemeGuard, TheScreensHTMLLoadsAndItsLinksOpenOnlyWebAddresses) {
    const auto view = kit::make<kit::WebView>();
    const auto guard = WebSchemeGuard::guard(*view);
    view->loadHTMLString("<p>协议</p><a href=\"about:blank\">x</a>");
    ASSERT_EQ(view->htmlString(), std::optional<std::string>("<p>协议</p><a href=\"about:blank\">x</a>"));
    for (const auto type :
         {kit::WebViewNavigationType::LinkClicked, kit::WebViewNavigationType::FormSubmitted,
          kit::WebViewNavigationType::FormResubmitted, kit::WebViewNavigationType::Other}) {
        for (const auto& address : testing::hostileAddresses()) {
            // Loaded HTML itself stands at "about:blank" (see the last check), so that address is
            // refused here only for links and forms.
            if (address == "about:blank" && type == kit::WebViewNavigationType::Other) continue;
            EXPECT_FALSE(view->navigate(kit::WebRequest(address), type))
                << address << " " << static_cast<int>(type);
        }
    }
    // The refused navigations must leave the shown HTML in place, and the reload must still be
    // allowed.
    EXPECT_TRUE(view->htmlString());
    view->reload();
    EXPECT_TRUE(view->loads().back().allowed);
    EXPECT_TRUE(view->navigate(kit::WebRequest("https://m.example.test/rules")));
    // Going back from the web page returns to the HTML's own entry.
    view->goBack();
    EXPECT_EQ(view->request().url, "about:blank");
}

}  // namespace
}  // namespace html_fix_up_test
}  // namespace mw

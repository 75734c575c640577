#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "front_end.h"
#include "info/partners_view_controller.h"
#include "info/partners_web_view_controller.h"
#include "kit/foundation/json.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/url_check.h"
#include "kit/testing/driver.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/web_view.h"
#include "net/server_settings.h"
#include "server_pages.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace partner_pages_test {
namespace {

class PartnerPagesTest : public testing::StandInGalleryTest {};

// The web view in a published window dump that shows `url`, or null.
const kit::Json* webViewShowing(const kit::Json& view, const std::string& url) {
    if (!view.is_object()) return nullptr;
    if (view.value("class", "") == "UIWebView" && view.value("url", "") == url) return &view;
    if (!view.contains("subviews")) return nullptr;
    for (const auto& child : view["subviews"]) {
        if (const auto* found = webViewShowing(child, url)) return found;
    }
    return nullptr;
}

// Each partner the stand-in lists, opened from its row as a person opens it:
// the page the row loads lies on the client's own server, so the front end
// ends its load and gives it to the browser to draw as that server's page.
// The address with Chinese characters forms no web address: that page stays
// blank, as the phone leaves it.
TEST_F(PartnerPagesTest, EachPartnersRowOpensAPageOfTheClientsServer) {
    ASSERT_TRUE(open("PartnersViewController"));
    const auto list = std::dynamic_pointer_cast<mw::PartnersViewController>(screen());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->collectionArrays);
    const auto partners = *list->collectionArrays;
    ASSERT_EQ(partners.size(), 4u);
    const std::string server = mw::serverBaseAddress();
    FrontEnd frontEnd{kit::RunLoop::main()};
    kit::testing::Driver driver;
    int shown = 0;
    for (int row = 0; row < static_cast<int>(partners.size()); ++row) {
        const std::string& url = partners[static_cast<std::size_t>(row)].url;
        SCOPED_TRACE(url);
        ASSERT_TRUE(driver.tapRow(list->aboutUsTableView, row)) << driver.lastRefusal();
        drain();
        const auto page = std::dynamic_pointer_cast<mw::PartnersWebViewController>(screen());
        ASSERT_TRUE(page);
        if (kit::isAddressText(url)) {
            EXPECT_EQ(page->webView->request().url, url);
            EXPECT_TRUE(ServerPages::isOnServer(page->webView->request().url, server));
            frontEnd.publishState();
            EXPECT_FALSE(page->webView->isLoading()) << "the front end did not end the load";
            const kit::Json state = kit::parseJson(frontEnd.publisher().latest().state);
            const kit::Json* drawn = webViewShowing(state["windows"][0], url);
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->value("serverPage", false), true);
            ++shown;
        } else {
            EXPECT_TRUE(page->webView->loads().empty());
        }
        answering = true;
        ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)))
            << driver.lastRefusal();
        advance(1);
        answering = false;
        ASSERT_EQ(screen(), list);
    }
    EXPECT_EQ(shown, 3);
}

}  // namespace
}  // namespace partner_pages_test
}  // namespace frontend

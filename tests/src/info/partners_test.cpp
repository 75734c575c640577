/*
 * Checks the partner list and the web page a row opens, feeding canned replies to request "126"
 * and reading back the cells, logo addresses, page loads and banners. Showing the list sends the
 * request, so a test pushes the screen, answers, and then looks. One screen object serves a whole
 * test, and covering and uncovering it makes it ask again while it still holds its earlier rows.
 * Rows below the fold have no cell until the list is scrolled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "info/parteners_table_view_cell.h"
#include "info/partners_view_controller.h"
#include "info/partners_web_view_controller.h"
#include "info_page_fixture.h"
#include "kit/net/reachability.h"
#include "kit/ui/navigation_bar.h"
#include "src/common/hostile_addresses.h"

namespace mw {
namespace partners_test {
namespace {

using Json = kit::Json;

// The logo and address are Json rather than strings so that a test can pass null for either.
Json partner(const std::string& name, const Json& logo, const Json& url) {
    return {
        {"name", name}, {"description", name + "，长期合作伙伴。"}, {"url", url}, {"image_filename", logo}};
}

class PartnersTest : public testing::InfoPageTest {
  protected:
    // The push sends the request and answer() replies to it, so the order matters. The four rows
    // cover a logo path with a leading slash, a full logo address, a path without the slash, and a
    // partner with neither logo nor address.
    void open() {
        push(screen);
        answer("126",
               {{"error", "-1"},
                {"list",
                 Json::array({partner("宝付支付", "/images/banner1.png", "https://www.baofoo.example"),
                              partner("华信律所", "https://cdn.example.com/law.png", "http://law.example"),
                              partner("鼎信评估", "logos/dx.png", "http://dx.example/合作"),
                              partner("云盾安全", nullptr, nullptr)})}});
    }
    std::shared_ptr<PartenersTableViewCell> cell(int row) {
        return std::dynamic_pointer_cast<PartenersTableViewCell>(
            screen->aboutUsTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    }
    // Three outcomes are kept apart: a missing cell, a cell for which no image load was recorded
    // (empty text), and the address that was asked for.
    std::string logo(int row) {
        auto shown = cell(row);
        if (!shown) return "(no cell)";
        const auto record = kit::ImageLoader::record(*shown->imgView);
        return record ? record->url : std::string();
    }
    // Null means either that the tap was refused or that the screen on top is not a partner page.
    std::shared_ptr<PartnersWebViewController> tapPartner(int row) {
        if (!driver.tapRow(screen->aboutUsTableView, kit::IndexPath::forRow(row, 0))) return nullptr;
        drain();
        return std::dynamic_pointer_cast<PartnersWebViewController>(navigation->topViewController());
    }

    // Kept by the fixture, so the same object with its rows survives a pop and a later push.
    std::shared_ptr<PartnersViewController> screen = kit::make<PartnersViewController>();
};

TEST_F(PartnersTest, ListsThePartnersWithTheirLogos) {
    // First shown without an answer, to see the request and the empty table, then popped so that
    // open() can push the same screen again.
    push(screen);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "合作伙伴");
    EXPECT_EQ(sent().back(), (Params{{"OPT", "126"}, {"body", ""}}));
    EXPECT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 0);
    pop();

    open();
    ASSERT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 4);
    EXPECT_EQ(cell(0)->titleLabel->text(), "宝付支付");
    EXPECT_EQ(cell(0)->desLabel->text(), "宝付支付，长期合作伙伴。");
    EXPECT_EQ(cell(0)->imgView->frame(), kit::Rect(18, 18, 152, 62));
    EXPECT_EQ(cell(0)->selectionStyle, kit::TableViewCellSelectionStyle::None);
    // A path is joined to the server's address, while a full address, as in the next row, is used
    // unchanged.
    EXPECT_EQ(logo(0), "http://server.test/images/banner1.png");
    EXPECT_EQ(logo(1), "https://cdn.example.com/law.png");
    // Rows are 300 pt high: the last two show once the list is scrolled.
    driver.scroll(screen->aboutUsTableView, kit::Point{0, 600});
    drain();
    // A path without its leading slash is still a path on the server.
    EXPECT_EQ(logo(2), "http://server.test/logos/dx.png");
    EXPECT_EQ(logo(3), "");
    ASSERT_TRUE(cell(3));
    EXPECT_EQ(cell(3)->desLabel->text(), "云盾安全，长期合作伙伴。");
}

TEST_F(PartnersTest, ARowOpensThePartnersPageAndTheReturnReloads) {
    open();
    auto page = tapPartner(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "宝付支付");
    EXPECT_EQ(page->webView->request().url, "https://www.baofoo.example");
    EXPECT_TRUE(page->webView->scalesPageToFit);

    // Counted before the pop, so the difference of one is the request sent by the return alone.
    const std::size_t before = sent().size();
    pop();
    EXPECT_EQ(sent().size(), before + 1);
    answer("126", {{"error", "-1"}, {"list", Json::array()}});
    EXPECT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 0);
}

TEST_F(PartnersTest, AnAddressThatFormsNoWebAddressLeavesThePageBlank) {
    // A path with unescaped characters, a host with a space, and an address without a scheme. The
    // shared list is added to these.
    std::vector<std::string> addresses{"http://dx.example/合作", "http://a b.example", "www.example.com"};
    // begin() and end() come from two separate calls, which must therefore refer to the same list.
    addresses.insert(addresses.end(), testing::hostileAddresses().begin(), testing::hostileAddresses().end());
    for (const auto& address : addresses) {
        auto page = kit::make<PartnersWebViewController>();
        page->url = address;
        page->titleName = "鼎信评估";
        push(page);
        EXPECT_TRUE(page->webView->loads().empty()) << address;
        pop();
    }
    // The same check through the list: the third row carries the address with the unescaped path
    // and has to be scrolled into view before it can be tapped.
    open();
    driver.scroll(screen->aboutUsTableView, kit::Point{0, 600});
    drain();
    auto page = tapPartner(2);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->webView->loads().empty());
}

TEST_F(PartnersTest, FailuresKeepTheRows) {
    open();
    // Covering the screen with an empty controller and popping it makes the list appear again and
    // send a new request; the later steps repeat this pair.
    push(kit::make<kit::ViewController>());
    pop();
    answer("126", refused("合作伙伴更新中"));
    EXPECT_EQ(bannerText(), "合作伙伴更新中");
    EXPECT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 4);

    // Clears the refusal's text, so the empty banner checked below belongs to the transport
    // failure.
    kit::Banner::shared()->dismiss();
    push(kit::make<kit::ViewController>());
    pop();
    failTransport("126");
    EXPECT_EQ(bannerText(), "");

    // A list of the wrong type, or members of the wrong type, read as empty.
    push(kit::make<kit::ViewController>());
    pop();
    answer("126",
           {{"error", "-1"}, {"list", Json::array({{{"name", 7}, {"url", true}, {"image_filename", 3}}})}});
    ASSERT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 1);
    // A number given for the name reads as its text, while a number given for the logo leaves no
    // logo address.
    EXPECT_EQ(cell(0)->titleLabel->text(), "7");
    EXPECT_EQ(logo(0), "");
    push(kit::make<kit::ViewController>());
    pop();
    answer("126", {{"error", "-1"}, {"list", "none"}});
    // Unlike a refusal, an accepted reply whose list is not an array replaces the rows with none.
    EXPECT_EQ(screen->aboutUsTableView->numberOfRowsInSection(0), 0);

    kit::Reachability::setNetworkAvailable(false);
    // Taken after the network is switched off. The screen still appears again, but it shows a
    // banner instead of sending.
    const std::size_t before = sent().size();
    push(kit::make<kit::ViewController>());
    pop();
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_EQ(sent().size(), before);
}

}  // namespace
}  // namespace partners_test
}  // namespace mw

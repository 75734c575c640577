/*
 * Checks the hotline page and the company introduction page against scripted replies. A test
 * pushes its page, looks at the parameters sent, answers by the request's OPT value and then reads
 * the label, web view or banner. Both pages ask again whenever they reappear, so pushing a plain
 * controller and popping it is how a test gets a fresh request to answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "info/company_introduction_view_controller.h"
#include "info/more_custom_view_controller.h"
#include "info_page_fixture.h"
#include "kit/net/reachability.h"
#include "kit/ui/navigation_bar.h"

namespace mw {
namespace company_pages_test {
namespace {

using Json = kit::Json;

class HotlinePageTest : public testing::InfoPageTest {
  protected:
    std::shared_ptr<MoreCustomViewController> screen = kit::make<MoreCustomViewController>();
};

TEST_F(HotlinePageTest, EveryAppearanceAsksForTheHotlineAndShowsIt) {
    push(screen);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "客服热线");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(navigation->navigationBar()->titleTextAttributes().font, kit::Font::named("Arial-BoldMT", 16));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "128"}, {"body", ""}}));

    // The error code arrives as a number here and as a string in the second reply. Both must count
    // as success.
    answer("128", {{"error", -1}, {"msg", ""}, {"hotline", "400-820-8820"}});
    EXPECT_EQ(screen->customerLabel->text(), "客服热线: 400-820-8820");
    // The logo is 80 wide and centred on a width of 375, which puts its left edge at 147.5.
    EXPECT_EQ(screen->logoView->frame(), kit::Rect((375 - 80) / 2.0, 80, 80, 80));

    // Away and back: asked again, and the first request is not left running.
    auto above = kit::make<kit::ViewController>();
    push(above);
    pop();
    ASSERT_EQ(sent().size(), 2u);
    // The hotline may also come as a number. This one is too large for a signed 32-bit integer, so
    // it must be read as a wider type to keep its digits.
    answer("128", {{"error", "-1"}, {"hotline", 4008208821LL}});
    EXPECT_EQ(screen->customerLabel->text(), "客服热线: 4008208821");
}

TEST_F(HotlinePageTest, FailuresShowTheirMessageOrNothing) {
    push(screen);
    answer("128", refused("服务器维护中"));
    EXPECT_EQ(bannerText(), "服务器维护中");
    EXPECT_EQ(screen->customerLabel->text(), "");

    // Removes the refusal's message, so the empty text below shows that a transport failure puts
    // up no banner of its own.
    kit::Banner::shared()->dismiss();
    push(kit::make<kit::ViewController>());
    pop();
    failTransport("128");
    EXPECT_EQ(bannerText(), "");

    // A null number reads as none.
    push(kit::make<kit::ViewController>());
    pop();
    answer("128", {{"error", "-1"}, {"hotline", nullptr}});
    EXPECT_EQ(screen->customerLabel->text(), "客服热线: ");

    kit::Reachability::setNetworkAvailable(false);
    push(kit::make<kit::ViewController>());
    pop();
    EXPECT_EQ(bannerText(), "无可用网络");
    // The refused, failed and null replies account for three requests. The fourth appearance had
    // no network and sent nothing.
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(HotlinePageTest, LeavingCancelsTheRequestAndShowsNothing) {
    push(screen);
    pop();
    EXPECT_TRUE(wasCancelled("128"));
    // The cancellation must not be reported to the user as a failure.
    EXPECT_EQ(bannerText(), "");
}

class CompanyIntroductionTest : public testing::InfoPageTest {
  protected:
    std::shared_ptr<CompanyIntroductionViewController> screen =
        kit::make<CompanyIntroductionViewController>();

    // Wraps content in a successful reply. It takes Json and not a string so that a test can also
    // pass null.
    static Json page(const Json& content) { return {{"error", "-1"}, {"msg", ""}, {"content", content}}; }
};

TEST_F(CompanyIntroductionTest, RootRelativePicturesGetTheServerAndTheWidthOfThePage) {
    // The picture width follows the screen: 320 points give 300, written with six decimals. The
    // size is set before the push so that the page is built for it.
    useScreen({320, 480});
    push(screen);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "关于我们");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Params{{"OPT", "77"}, {"body", ""}}));

    // Covers both forms that are rewritten, with an empty alt before src and with src directly
    // after img. The alt is dropped in the result.
    answer("77", page(R"(<p>简介</p><img alt="" src="/upload/a.png"><img src="/b.jpg">)"));
    ASSERT_TRUE(screen->webView->htmlString());
    EXPECT_EQ(*screen->webView->htmlString(),
              R"(<p>简介</p><img style="width:300.000000" src="http://server.test/upload/a.png">)"
              R"(<img style="width:300.000000" src="http://server.test/b.jpg">)");
    // Loaded without a base address.
    EXPECT_EQ(screen->webView->request().url, "about:blank");
}

TEST_F(CompanyIntroductionTest, OtherSourcesStayAsTheyAre) {
    // In order: a full address, a path without a leading slash, another attribute before src, and
    // single quotes. Each falls outside the rewritten forms and must come through unchanged.
    const std::vector<std::string> untouched = {
        R"(<img src="http://cdn.example.com/a.png">)",
        R"(<img src="images/a.png">)",
        R"(<img class="wide" src="/a.png">)",
        R"(<img src='/a.png'>)",
    };
    push(screen);
    for (const auto& html : untouched) {
        answer("77", page(html));
        ASSERT_TRUE(screen->webView->htmlString());
        EXPECT_EQ(*screen->webView->htmlString(), html);
        // Makes the page appear again, so the next round has a request to answer.
        push(kit::make<kit::ViewController>());
        pop();
    }
}

TEST_F(CompanyIntroductionTest, NullContentAndFailuresKeepThePage) {
    push(screen);
    answer("77", page("<p>第一版</p>"));
    // Counted before the null reply, since reloading the same text would not show in htmlString().
    const std::size_t loads = screen->webView->loads().size();

    push(kit::make<kit::ViewController>());
    pop();
    answer("77", page(nullptr));
    EXPECT_EQ(screen->webView->loads().size(), loads);
    EXPECT_EQ(bannerText(), "");

    push(kit::make<kit::ViewController>());
    pop();
    answer("77", refused("暂无简介"));
    EXPECT_EQ(bannerText(), "暂无简介");
    EXPECT_EQ(*screen->webView->htmlString(), "<p>第一版</p>");

    kit::Reachability::setNetworkAvailable(false);
    push(kit::make<kit::ViewController>());
    pop();
    EXPECT_EQ(bannerText(), "无可用网络");
}

TEST_F(CompanyIntroductionTest, LinksInThePageOpenOnlyWebAddresses) {
    push(screen);
    answer("77", page("<a href=\"http://example.com\">官网</a>"));
    EXPECT_TRUE(screen->webView->navigate(kit::WebRequest("https://www.example.com/about")));
    EXPECT_FALSE(screen->webView->navigate(kit::WebRequest("file:///etc/passwd")));
    EXPECT_FALSE(screen->webView->navigate(kit::WebRequest("javascript:alert(1)")));
    // The two refused addresses leave the last accepted one in place.
    EXPECT_EQ(screen->webView->request().url, "https://www.example.com/about");
}

}  // namespace
}  // namespace company_pages_test
}  // namespace mw

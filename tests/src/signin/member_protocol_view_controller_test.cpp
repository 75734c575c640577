/*
 * Pushes the agreement page onto a navigation container and checks what it shows for each way its
 * one request can end. The push sends the request and raises a blocking HUD; the test then
 * answers, fails or abandons it through the fake transport. An accepted reply puts its HTML in the
 * web view, while a refusal or failure shows a banner over a blank page. HUD, banner and
 * application are shared by the process, so the fixture clears them after each test, and banners
 * are dismissed between steps that check one.
 */
#include "signin/member_protocol_view_controller.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/theme.h"
#include "src/common/hostile_addresses.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"

namespace mw {
namespace member_protocol_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// Serves both as the reply's content and as the expected HTML, so a page that altered the text
// would fail.
constexpr const char* kAgreement = "<h3>用户注册协议</h3><p>第一条 …</p>";

// The agreement page pushed onto a navigation container in the window, by
// nobody logged in.
class AgreementPageTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The roles are declared ahead of the window and the navigation container, so they are in
    // place before either is built.
    AgreementPageTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~AgreementPageTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // The operation is set before the push because the push already sends the request: tests count
    // it straight after this call, without draining.
    std::shared_ptr<MemberProtocolViewController> open(const std::string& opt) {
        auto page = kit::make<MemberProtocolViewController>();
        page->opt = opt;
        navigation->pushViewController(page, false);
        return page;
    }
    void answer(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    void expectBanner(kit::BannerKind kind, const std::string& text) {
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << text;
        EXPECT_EQ(banner.kind, kind) << text;
        EXPECT_EQ(banner.text, text);
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

TEST_F(AgreementPageTest, LoadsTheTextOfItsOperationUnderOneTitle) {
    for (const std::string opt : {"8", "27"}) {
        SCOPED_TRACE(opt);
        const auto page = open(opt);
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "用户注册协议");
        // The transport counts across both turns of the loop: one request after "8", two after
        // "27".
        ASSERT_EQ(transport->count(), opt == "8" ? 1u : 2u);
        const auto& sent = transport->last();
        EXPECT_EQ(sent.path, "/app/services");
        // Nothing identifies a user: a visitor can read it.
        EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "_s"}));
        EXPECT_EQ(sent.parameter("OPT"), Text(opt));
        EXPECT_EQ(sent.parameter("body"), Text(""));

        const auto hud = driver.hud();
        EXPECT_TRUE(hud.shown);
        EXPECT_EQ(hud.label, "加载中...");
        EXPECT_TRUE(hud.blocking);

        ASSERT_NE(page->webView, nullptr);
        EXPECT_EQ(page->webView->superview(), page->view());
        // The web view takes all that is left of the page: 667 - 20 - 44 = 603 high.
        EXPECT_EQ(page->webView->frame(), kit::Rect(0, 0, 375, 667 - 20 - 44));
        EXPECT_EQ(page->webView->backgroundColor, kPageBackground);
        // Nothing is loaded before the answer, so the later count of one load belongs to the
        // reply.
        EXPECT_TRUE(page->webView->loads().empty());

        answer(kit::Json{{"error", "-1"}, {"content", kAgreement}}.dump());
        EXPECT_FALSE(driver.hud().shown);
        ASSERT_EQ(page->webView->loads().size(), 1u);
        EXPECT_EQ(page->webView->loads().front().html, Text(kAgreement));
        EXPECT_EQ(page->webView->request().url, "about:blank");
        EXPECT_FALSE(driver.banner().visible);
        // Popped without animation, so the next turn starts from the opener again.
        navigation->popViewController(false);
    }
}

// The text is the server's HTML: a link in it opens only a web address and
// leaves the agreement in place otherwise.
TEST_F(AgreementPageTest, LinksInTheTextOpenOnlyWebAddresses) {
    const auto page = open("8");
    answer(kit::Json{{"error", "-1"}, {"content", "<a href=\"file:///etc/passwd\">条款</a>"}}.dump());
    // Each address is tried with the default navigation type and again as a submitted form, so the
    // rule cannot hang on the kind of navigation.
    for (const auto& address : testing::hostileAddresses()) {
        EXPECT_FALSE(page->webView->navigate(kit::WebRequest(address))) << address;
        EXPECT_FALSE(
            page->webView->navigate(kit::WebRequest(address), kit::WebViewNavigationType::FormSubmitted))
            << address;
    }
    EXPECT_EQ(page->webView->request().url, "about:blank");
    EXPECT_EQ(page->webView->htmlString(), Text("<a href=\"file:///etc/passwd\">条款</a>"));
    // One accepted address shows that the page does not simply refuse everything.
    EXPECT_TRUE(page->webView->navigate(kit::WebRequest("https://www.marrowell.test/rules")));
}

TEST_F(AgreementPageTest, NoTextLeavesThePageBlank) {
    // Content that is null, absent or a number counts as no text. The second reply also carries
    // its code as a number, -1 where the others have "-1", and is still accepted without a banner.
    const char* replies[] = {
        R"({"error": "-1", "content": null})",
        R"({"error": -1})",
        R"({"error": "-1", "content": 42})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        const auto page = open("8");
        answer(reply);
        EXPECT_FALSE(driver.hud().shown);
        EXPECT_TRUE(page->webView->loads().empty());
        EXPECT_FALSE(driver.banner().visible);
        navigation->popViewController(false);
    }
}

TEST_F(AgreementPageTest, RefusalsFailuresAndNoNetworkAreShownOverABlankPage) {
    auto page = open("27");
    answer(R"({"error": "9", "msg": "协议不存在"})");
    expectBanner(kit::BannerKind::Error, "协议不存在");
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_TRUE(page->webView->loads().empty());
    navigation->popViewController(false);

    // The old banner is removed first, or the next expectation could be met by what the refusal
    // left behind.
    kit::Banner::shared()->dismiss();
    page = open("8");
    transport->failLast(kit::Error::timedOut());
    drain();
    expectBanner(kit::BannerKind::Error, "网络异常");
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_TRUE(page->webView->loads().empty());
    navigation->popViewController(false);

    kit::Banner::shared()->dismiss();
    // Without a network the page gives up during the push: the banner is up with no drain, and the
    // count stays at the two requests sent before.
    kit::Reachability::setNetworkAvailable(false);
    page = open("8");
    expectBanner(kit::BannerKind::Error, "无可用网络");
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(AgreementPageTest, GoingBackWhileLoadingCancelsQuietly) {
    const auto page = open("8");
    const auto back = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    auto button = std::dynamic_pointer_cast<kit::Button>(back.front());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(kit::ControlState::Normal), "返回");
    // The loading HUD blocks the whole window, the back item included; the
    // page can still be left from code (its container closed, say).
    EXPECT_FALSE(driver.tap(button));
    // Leaving from code cancels the request at once, before anything is drained. The drain after
    // it delivers the cancellation, which must not turn into an error banner.
    page->backToSuperView();
    EXPECT_TRUE(transport->wasCancelled(0));
    drain();
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_FALSE(driver.banner().visible);
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

// Left while loading and let go at once, as a container lets go of a page it
// pops (the VIP form's terms link): the cancellation reaches no page, and its
// HUD goes all the same instead of covering the screen gone back to.
TEST_F(AgreementPageTest, APageLetGoWhileLoadingTakesItsHUDAway) {
    // The shared pointer that open returns dies at the end of this statement. The test then keeps
    // only a weak one, so the page can expire as soon as the container lets go of it.
    std::weak_ptr<MemberProtocolViewController> page = open("27");
    EXPECT_TRUE(driver.hud().shown);
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(transport->wasCancelled(0));
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(AgreementPageTest, TheBackItemPopsThePage) {
    open("8");
    // The reply has to come first: while the HUD is up it blocks the back item, and the tap below
    // would fail.
    answer(kit::Json{{"error", "-1"}, {"content", kAgreement}}.dump());
    const auto back = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back.front()));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), opener);
}

}  // namespace
}  // namespace member_protocol_view_controller_test
}  // namespace mw

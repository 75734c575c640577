/*
 * Checks the page that tells a member to activate the account by mail. The push loads the account
 * with OPT 3, whose reply fills the labels; a tap on the button sends OPT 25, whose reply carries
 * a link for the browser. Both requests can be out together, so the tests address them by their
 * position in the transport and answer them in either order. What the page did is read from the
 * banner, the labels and the list of addresses the application was asked to open.
 */
#include "signin/activation_view_controller.h"

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "src/common/hostile_addresses.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace activation_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Texts = std::vector<std::string>;

// The name here differs on purpose from the one the app holds, so that the greeting shows which of
// the two the page used.
constexpr const char* kAccount = R"({"error": "-1", "msg": "", "username": "someone_else",
    "email": "alice@example.com", "emailStatus": "0"})";
constexpr const char* kMailSent = R"({"error": "-1", "msg": "激活邮件已发送",
    "activationLink": "https://www.marrowell.test/member/activate?code=8f3a2c"})";
// Has to stay equal to the link inside kMailSent, which the tests expect to be opened unchanged.
constexpr const char* kLink = "https://www.marrowell.test/member/activate?code=8f3a2c";

// The page pushed, as its openers push it, onto a container in the key window
// of a running application with a logged-in user.
class ActivationTest : public testing::NetTestCase {
  protected:
    // The application object is shared by the whole process, so it is reset before anything is set
    // on it. The delegate's user must be in place before a test opens the page, since the requests
    // take their id, "1024", from there.
    ActivationTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        kit::Application::shared().setOpenableSchemes({"https"});
        auto user = kit::make<UserInfo>();
        user->userId = "1024";
        user->userName = "alice_server";
        app->userInfo = user;
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Clears the shared application again, so that no delegate or opened address of this test
    // reaches the next one.
    ~ActivationTest() override { kit::Application::shared().reset(); }

    void open() {
        navigation->pushViewController(page, false);
        drain();
    }
    // The index counts requests in the order they were sent, from 0. Naming the request lets a
    // test answer a later one first.
    void answer(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Callers have to check the result: after a refused tap, the next answer would go to a request
    // that was never sent.
    [[nodiscard]] bool tapMail() { return driver.tapButton("发送激活邮件"); }
    // The list grows over a whole test, so expectations name all links opened so far and not just
    // the latest.
    const Texts& opened() { return kit::Application::shared().openedURLs(); }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Built from opener, which must therefore be declared above it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<ActivationViewController> page = kit::make<ActivationViewController>();
    kit::testing::Driver driver;
};

TEST_F(ActivationTest, OpeningAsksForTheAccountAndShowsEmptyLabelsUnderABlueBar) {
    open();
    // Opening the page sends the account request alone; no mail goes out without a tap.
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("3"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("id"), Text("1024"));

    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "激活账户");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    // The attributes are optional, so the test stops here if they are missing and does not read
    // through an empty value below.
    ASSERT_TRUE(bar->ownTitleTextAttributes);
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(bar->ownTitleTextAttributes->font, kit::Font::named("Arial-BoldMT", 18));
    const auto back = page->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());

    EXPECT_EQ(page->view()->backgroundColor, kPageBackground);
    EXPECT_EQ(page->nameLabel->frame(), kit::Rect(10, 72, 260, 30));
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_EQ(page->emailLabel->frame(), kit::Rect(15, 170, 260, 30));
    EXPECT_EQ(page->emailLabel->text(), "");
    EXPECT_EQ(page->emailLabel->numberOfLines(), 0);
    EXPECT_EQ(page->emailLabel->lineBreakMode(), kit::LineBreak::CharWrapping);
    EXPECT_NE(driver.findByText("您的会员账户未激活，已将激活链接以邮件的的形式发送至您注册时所填的邮箱，请前"
                                "往注册邮箱激活您的账户。"),
              nullptr);
    const double width = mainScreenSize().width;
    // Centred: on a screen 320 wide, for example, the left edge would be (320 - 150) / 2 = 85.
    EXPECT_EQ(page->emailButton->frame(), kit::Rect((width - 150) / 2, 230, 150, 28));
    EXPECT_EQ(page->emailButton->backgroundColor, ColorTools::colorWithHexString("#18b15f"));
    EXPECT_EQ(page->emailButton->layer.cornerRadius, 3);
}

TEST_F(ActivationTest, TheAccountReplyGreetsTheUserTheAppHoldsAndShowsTheAddress) {
    open();
    answer(0, kAccount);
    // The name is the one in the app's user, not the "someone_else" of the reply.
    EXPECT_EQ(page->nameLabel->text(), "尊敬的会员alice_server:");
    EXPECT_EQ(page->emailLabel->text(), "注册邮箱: alice@example.com");
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_TRUE(opened().empty());
}

TEST_F(ActivationTest, EachTapSendsTheMailAgainAndOpensTheLinkInTheBrowser) {
    open();
    answer(0, kAccount);
    // The account request is number 0, so the tap's number is also the index of its mail request,
    // and the count after it is one higher.
    for (std::size_t tap = 1; tap <= 2; ++tap) {
        ASSERT_TRUE(tapMail());
        ASSERT_EQ(transport->count(), tap + 1);
        EXPECT_EQ(transport->last().parameter("OPT"), Text("25"));
        EXPECT_EQ(transport->last().parameter("id"), Text("1024"));
        answer(tap, kMailSent);
        const auto banner = driver.banner();
        EXPECT_EQ(banner.kind, kit::BannerKind::Success);
        EXPECT_EQ(banner.text, "发送成功,请登录邮箱激活帐号");
        // With round brackets this builds a vector of `tap` copies of the link: one after the
        // first tap, two after the second.
        EXPECT_EQ(opened(), Texts(tap, kLink));
    }
    // The mail reply leaves the labels as the account reply set them.
    EXPECT_EQ(page->emailLabel->text(), "注册邮箱: alice@example.com");
}

// The link comes from the reply: only a web address goes to the browser;
// anything else is not handed to the system at all, the banner still shows.
TEST_F(ActivationTest, OnlyAWebLinkIsHandedToTheSystem) {
    // The system is made willing to open all these schemes, so that a link left unopened was held
    // back by the page itself.
    kit::Application::shared().setOpenableSchemes({"https", "http", "file", "javascript", "data", "about"});
    open();
    answer(0, kAccount);
    // Index of the next mail request; the account request took 0.
    std::size_t sent = 1;
    for (const auto& link : testing::hostileAddresses()) {
        ASSERT_TRUE(tapMail()) << link;
        // Building the reply through the JSON type escapes quotes and control characters, so an
        // odd link reaches the page intact instead of breaking the reply.
        answer(sent++, kit::Json{{"error", "-1"}, {"msg", ""}, {"activationLink", link}}.dump());
        EXPECT_EQ(driver.banner().text, "发送成功,请登录邮箱激活帐号") << link;
        EXPECT_TRUE(opened().empty()) << link;
    }
    ASSERT_TRUE(tapMail());
    // The scheme must be recognised whatever its case, and the address handed on exactly as it was
    // received.
    answer(sent++, kit::Json{{"error", "-1"}, {"activationLink", "HTTP://www.marrowell.test/a?c=1"}}.dump());
    EXPECT_EQ(opened(), Texts{"HTTP://www.marrowell.test/a?c=1"});
    // Once the service is https, a plain-http link to another host is not
    // opened either, and the user reads why.
    kit::Bundle::main().overrideSetting("serverBaseAddress", "https://server.example");
    ASSERT_TRUE(tapMail());
    answer(sent, kit::Json{{"error", "-1"}, {"activationLink", "http://www.marrowell.test/a?c=2"}}.dump());
    // Still the one address from before: the second link was not added.
    EXPECT_EQ(opened(), Texts{"HTTP://www.marrowell.test/a?c=1"});
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "激活链接不是 https 地址，没有打开");
}

// Each reply is read by the request that produced it: a tap before the
// account information arrives does not make that reply count as "mail sent".
TEST_F(ActivationTest, ATapBeforeTheAccountReplyDoesNotTurnItIntoTheMailReply) {
    // Which of the two replies the server sends first.
    for (const bool accountFirst : {true, false}) {
        auto screen = kit::make<ActivationViewController>();
        navigation->pushViewController(screen, false);
        // Taken from the count, because the transport keeps the requests of the first pass: the
        // account request is 0 in that pass and 2 in the second. The push sends it at once, and it
        // stays unanswered for now.
        const std::size_t account = transport->count() - 1;
        ASSERT_TRUE(driver.tapButton("发送激活邮件"));
        const std::size_t mail = account + 1;
        ASSERT_EQ(transport->count(), mail + 1);
        // The opened links also carry over between the passes, so the check below looks for one
        // more and not for a total.
        const std::size_t openedBefore = opened().size();

        if (accountFirst) {
            answer(account, kAccount);
            // The account reply arrives after the tap, yet it must neither open a link nor show
            // the mail banner.
            EXPECT_TRUE(opened().size() == openedBefore && !driver.banner().visible);
            answer(mail, kMailSent);
        } else {
            answer(mail, kMailSent);
            // In the other order, the mail reply must not fill the labels.
            EXPECT_EQ(screen->nameLabel->text(), "");
            answer(account, kAccount);
        }
        EXPECT_EQ(screen->nameLabel->text(), "尊敬的会员alice_server:") << accountFirst;
        EXPECT_EQ(screen->emailLabel->text(), "注册邮箱: alice@example.com") << accountFirst;
        EXPECT_EQ(opened().size(), openedBefore + 1) << accountFirst;
        EXPECT_EQ(opened().back(), kLink);
        EXPECT_EQ(driver.banner().text, "发送成功,请登录邮箱激活帐号") << accountFirst;
        navigation->popViewController(false);
        advance(5);
    }
}

TEST_F(ActivationTest, RefusalsShowTheirMessageAndLeaveThePageAsItWas) {
    open();
    // A refused load leaves the labels quite empty. Not even the address prefix appears, unlike a
    // successful reply that lacks the address.
    answer(0, R"({"error": "-2", "msg": "用户不存在"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "用户不存在");
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_EQ(page->emailLabel->text(), "");

    // The mail button works without a loaded account, since the request needs just the user id
    // from the app.
    ASSERT_TRUE(tapMail());
    answer(1, R"({"error": "3", "msg": "邮件发送失败"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "邮件发送失败");
    EXPECT_TRUE(opened().empty());
}

TEST_F(ActivationTest, DamagedRepliesShowTheEmptyCasesAndFailuresAndNoNetworkAreTold) {
    open();
    // A reply without the address or the link shows the empty cases.
    answer(0, R"({"error": -1, "email": null})");
    // The code is a bare number here and still counts as success; a null address leaves the prefix
    // with nothing behind it.
    EXPECT_EQ(page->emailLabel->text(), "注册邮箱: ");
    ASSERT_TRUE(tapMail());
    answer(1, R"({"error": "-1", "activationLink": 42})");
    // A number is not a link, so nothing is opened, but the mail was sent and the banner says so.
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_TRUE(opened().empty());
    ASSERT_TRUE(tapMail());
    answer(2, R"({"error": "-1"})");
    EXPECT_TRUE(opened().empty());
    advance(5);

    // The network state is set for the whole process, so it has to be switched back on before the
    // test goes on.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(tapMail());
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    // The tap is answered on the spot with a banner, and no request reaches the transport.
    EXPECT_EQ(transport->count(), sent);
    kit::Reachability::setNetworkAvailable(true);
    advance(5);

    // A transport failure is told; a second mail is harmless, so the button
    // sends again at once.
    ASSERT_TRUE(tapMail());
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, "网络异常，发送激活邮件未完成，请重试");
    ASSERT_TRUE(tapMail());
    // The tap without a network added nothing, so the two are the failed mail and the one sent
    // right after it.
    EXPECT_EQ(transport->count(), sent + 2);
}

// The account request is cancelled; a mail request out goes on (the server
// may send the mail whatever the page does), and its reply, once the page is
// gone, shows and opens nothing.
TEST_F(ActivationTest, BackPopsAtOnceLeavesThePagesLookAndLetsAMailRequestGoOn) {
    const auto bar = navigation->navigationBar();
    // Starting from white shows that the blue found after going back was set by the page and then
    // left there.
    bar->barTintColor = kit::Color::whiteColor();
    open();
    // The bar the container shares keeps the page's look for the opener.
    const auto pageTitle = bar->ownTitleTextAttributes;
    // Request 0 is the account, never answered here, and request 1 is this mail.
    ASSERT_TRUE(tapMail());
    const auto back = bar->leftItemViews();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(driver.tap(back.front()));
    EXPECT_EQ(navigation->topViewController(), opener);
    EXPECT_FALSE(transport->wasCancelled(1));
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(bar->ownTitleTextAttributes, pageTitle);

    // The fixture holds a strong pointer of its own, so it has to be dropped before the page can
    // go. That the weak pointer then expires shows that the pending mail request does not keep the
    // page alive.
    const std::weak_ptr<ActivationViewController> gone = page;
    page.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    // The reply comes after the page has been destroyed, so its handler must cope with having no
    // page.
    transport->respond(1, 200, "text/plain", kMailSent);
    drain();
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(driver.banner().visible);

    // Left before the account reply: that load is cancelled.
    page = kit::make<ActivationViewController>();
    open();
    ASSERT_TRUE(driver.tap(bar->leftItemViews().front()));
    // Index 2 is the second page's account request; 0 and 1 belonged to the first page.
    EXPECT_TRUE(transport->wasCancelled(2));
}

}  // namespace
}  // namespace activation_view_controller_test
}  // namespace mw

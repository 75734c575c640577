/*
 * Tests the last step of the recovery, where a new password is typed, checked, encrypted and sent
 * as operation "6" together with the phone number held in the user defaults. The fixture stores
 * that number and a remembered account, then builds a stack of three screens: login, verification
 * and reset. Tests go through submit, which fills the field and taps the button, then answer or
 * fail the latest request and advance the clock. They check the banner, the stored password and
 * which screen is on top, since a success clears the password and returns to the root after a
 * short delay.
 */
#include "signin/retrieve_three_view_controller.h"

#include <gtest/gtest.h>

#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/base_vc.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/app_default_util.h"

namespace mw {
namespace retrieve_three_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// The reset screen over the verification step, over the login that opened
// the recovery; the verified number is in the user defaults.
class RetrieveThreeTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The defaults are filled before the screen is pushed, as the verification step would have
    // left them. The stored password is not empty, so that clearing it can be seen, and the
    // account and user name differ, so that a mix-up between them shows.
    RetrieveThreeTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        kit::UserDefaults::standard().setString("phone", "13800138000");
        settings->setDefaultAccount("alice");
        settings->setDefaultUserName("alice_server");
        settings->setDefaultUserPassword("0123456789ABCDEF");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(verification, false);
        navigation->pushViewController(screen, false);
    }
    ~RetrieveThreeTest() override { kit::Application::shared().reset(); }

    // Clears the field first, because several tests submit repeatedly on one screen; an empty
    // password skips the typing and goes straight to the tap. True means that the tap was made,
    // not that a request was sent: passwords that fail the check return true as well.
    [[nodiscard]] bool submit(const std::string& password) {
        if (!testing::clearText(driver, screen->passWindow)) return false;
        return (password.empty() || driver.type(screen->passWindow, password)) && driver.tapButton("确定");
    }
    void answer(const std::string& body) {
        // Opening this screen sends nothing, so after a submit the last request is the reset.
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // A new reset screen in the place of the one shown.
    void openAnew() {
        // Pops to the verification and not to the root, which keeps the stack three deep as in the
        // constructor.
        navigation->popToViewController(verification, false);
        screen = kit::make<RetrieveThreeViewController>();
        navigation->pushViewController(screen, false);
        drain();
        advance(6);
    }
    std::shared_ptr<kit::Button> showButton() const {
        // Looks the eye button up by its tag, 100; the cast gives null if the view found is not a
        // button.
        return std::dynamic_pointer_cast<kit::Button>(kit::testing::Driver(screen->view()).findByTag(100));
    }
    void expectBanner(kit::BannerKind kind, const std::string& text) {
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << text;
        EXPECT_EQ(banner.kind, kind) << text;
        EXPECT_EQ(banner.text, text);
    }

    // A shared object that outlives the test, which is why the constructor writes the account,
    // user name and password each time.
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> login = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(login);
    std::shared_ptr<BaseVC> verification = kit::make<BaseVC>();
    std::shared_ptr<RetrieveThreeViewController> screen = kit::make<RetrieveThreeViewController>();
    kit::testing::Driver driver;
};

TEST_F(RetrieveThreeTest, TheFormShowsThePasswordRowTheHintAndTheButton) {
    const double width = mainScreenSize().width;
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "重置密码");
    EXPECT_EQ(screen->view()->backgroundColor, kPageBackground);

    const auto box = screen->passWindow->superview();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->frame(), kit::Rect(15, 15, width - 30, 50));
    EXPECT_EQ(box->layer.borderColor, kit::Color::rgb(198, 198, 198));
    EXPECT_NE(kit::testing::Driver(box).findByImage("password"), nullptr);
    EXPECT_EQ(screen->passWindow->placeholder, "请设置密码");
    EXPECT_TRUE(screen->passWindow->secureTextEntry);
    EXPECT_EQ(screen->passWindow->returnKeyType, kit::ReturnKeyType::Done);

    auto show = showButton();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->superview(), box);
    // The position is within the box, which is 30 narrower than the page: 20 for the button and 15
    // of margin make the 35. On a page 375 wide the button runs from 310 to 330 in a box of 345.
    EXPECT_EQ(show->frame(), kit::Rect(width - 30 - 35, 15, 20, 20));
    EXPECT_EQ(show->currentBackgroundImage()->name(), "see");
    // The field must end where the button begins, or long passwords would run under the eye.
    EXPECT_LE(screen->passWindow->frame().maxX(), show->frame().x());

    auto hint = std::dynamic_pointer_cast<kit::Label>(driver.findByText("6-16位字符（字母 数字 符号)"));
    ASSERT_NE(hint, nullptr);
    // The box ends at 15 + 50 = 65, the hint follows 6 below it, and its 18 of height put its end
    // at 89, which is 20 above the button at 109.
    EXPECT_EQ(hint->frame().y(), 71);
    EXPECT_EQ(hint->frame().height(), 18);
    EXPECT_EQ(hint->font(), kit::Font::systemFont(12));
    EXPECT_EQ(hint->textColor, kit::Color::rgb(121, 121, 121));
    auto confirm = driver.findButton("确定");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->frame(), kit::Rect(15, 109, width - 30, 40));
}

TEST_F(RetrieveThreeTest, TheEyeShowsThePasswordAndHidesItAgain) {
    auto show = showButton();
    // Each tap flips the button's selection, the field's hiding and the picture together, so the
    // second tap must restore all three.
    ASSERT_TRUE(driver.tap(show));
    EXPECT_FALSE(screen->passWindow->secureTextEntry);
    EXPECT_TRUE(show->isSelected());
    EXPECT_EQ(show->imageForState(kit::ControlState::Normal)->name(), "Dont_see");
    ASSERT_TRUE(driver.tap(show));
    EXPECT_TRUE(screen->passWindow->secureTextEntry);
    EXPECT_FALSE(show->isSelected());
    EXPECT_EQ(show->imageForState(kit::ControlState::Normal)->name(), "see");
}

TEST_F(RetrieveThreeTest, ThePasswordIsCheckedInOrderAndNothingIsSentOnAFailure) {
    struct Case {
        const char* password;
        const char* banner;
    };
    // The lengths are at the edges just outside the range, 5 and 17 characters. Six spaces are
    // long enough and so reach the second check, which refuses them for the spaces.
    const Case cases[] = {
        {"", "请输入6-16位字符"},
        {"abc12", "请输入6-16位字符"},
        {"abcdefgh12345678x", "请输入6-16位字符"},
        // Length is checked first: 17 characters with a space fail on length.
        {"abcdefgh 2345678x", "请输入6-16位字符"},
        {"      ", "新密码输入中有空格字符"},
        {"new pa55", "新密码输入中有空格字符"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(submit(c.password)) << c.password;
        expectBanner(kit::BannerKind::Text, c.banner);
        advance(6);
    }
    EXPECT_EQ(transport->count(), 0u);
    // The client is made when a request is to be sent, so it is still null after nothing but
    // failed checks.
    EXPECT_EQ(screen->requestClient, nullptr);
}

TEST_F(RetrieveThreeTest, SendsTheVerifiedNumberAndOnlyTheCipherOfThePassword) {
    // Nine characters need a second 8-byte DES block, so the expected cipher is 16 bytes long,
    // written as 32 hex digits.
    ASSERT_TRUE(submit("n3w-pa55!"));
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.queryKeys(), (Names{"OPT", "_t", "body", "cellPhone", "newpwd", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("6"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("cellPhone"), Text("13800138000"));
    // printf 'n3w-pa55!' | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    EXPECT_EQ(sent.parameter("newpwd"), Text("9F6D744139866E61946705A13C48BA64"));
    // Searches for the letters and digits of the password, which URL encoding leaves unchanged, so
    // the plain password would be found even if its symbols were escaped.
    EXPECT_EQ(sent.request.url.find("pa55"), std::string::npos);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(RetrieveThreeTest, AResetForgetsThePasswordAndReturnsToTheRootAfterAMoment) {
    ASSERT_TRUE(submit("n3wpa55w"));
    answer(R"({"error": "-1", "msg": "修改成功"})");
    // The banner has the screen's own wording, which differs from the message in the reply.
    expectBanner(kit::BannerKind::Success, "密码重置成功");
    // The password is replaced by an empty text and not removed, while the account, the user name
    // and the phone number stay for the next login.
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(""));
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    EXPECT_EQ(settings->getDefaultUserName(), Text("alice_server"));
    EXPECT_EQ(kit::UserDefaults::standard().string("phone"), Text("13800138000"));

    // The return is due 0.6 seconds after the reply: at 0.59 the stack is still whole, the next
    // hundredth starts the pop, and the animation takes one more advance.
    advance(0.59);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    advance(0.01);
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), login);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(RetrieveThreeTest, ARefusalShowsItsMessageAsAnErrorAndTheScreenStays) {
    for (const char* reply :
         {R"({"error": "4", "msg": "手机号未注册"})", R"({"error": 4, "msg": "手机号未注册"})"}) {
        ASSERT_TRUE(submit("n3wpa55w"));
        answer(reply);
        expectBanner(kit::BannerKind::Error, "手机号未注册");
        // Six seconds are well beyond the delay of a successful reset, so a return to the root
        // started by mistake would show in the next check.
        advance(6);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(settings->getDefaultUserPassword(), Text("0123456789ABCDEF"));
    }
}

// A reset lost on the way shows nothing. The password may have been reset:
// the button does nothing more until the screen is opened anew.
// A reset whose reply was lost is told (a cancellation says nothing); a reset
// sent twice is harmless, so the button sends again at once.
TEST_F(RetrieveThreeTest, TransportFailuresAreToldAndTheButtonSendsAgain) {
    // An empty text means that no banner may be visible.
    const std::pair<kit::Error, const char*> cases[] = {
        {kit::Error::timedOut(), "网络异常，重置密码未完成，请重试"},
        {kit::Error::cancelled(), ""},
    };
    for (const auto& [error, told] : cases) {
        openAnew();
        ASSERT_TRUE(submit("n3wpa55w"));
        transport->failLast(error);
        drain();
        // A hidden banner is read as an empty text, so one comparison covers both the message and
        // the silence.
        EXPECT_EQ(driver.banner().visible ? driver.banner().text : "", told);
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_EQ(settings->getDefaultUserPassword(), Text("0123456789ABCDEF"));
        const std::size_t sent = transport->count();
        ASSERT_TRUE(submit("n3wpa55w"));
        EXPECT_EQ(transport->count(), sent + 1);
        // Ends the second sending without a banner, so that the next round starts with nothing
        // pending.
        transport->failLast(kit::Error::cancelled());
        drain();
    }
    // Going back lets a reset out go on; once the screen is gone its reply
    // shows nothing and moves no screen.
    openAnew();
    ASSERT_TRUE(submit("n3wpa55w"));
    // Popped without animation, so the stack lets go of the screen at once and the fixture's
    // pointer is the one left to drop.
    navigation->popViewController(false);
    EXPECT_FALSE(transport->wasCancelled(transport->count() - 1));
    const std::weak_ptr<RetrieveThreeViewController> gone = screen;
    screen.reset();
    drain();
    EXPECT_TRUE(gone.expired());
    answer(R"({"error": "-1", "msg": "重置成功"})");
    // Waits past the moment at which a success would pop to the root; the verification still being
    // on top then shows that no such pop was left scheduled.
    advance(RetrieveThreeViewController::kPopDelay + 1);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(navigation->topViewController(), verification);
}

TEST_F(RetrieveThreeTest, OfflineTheResetSaysNoNetworkAndSendsNothing) {
    kit::Reachability::setNetworkAvailable(false);
    // The password is a valid one, so the missing network is what stops the request; the stored
    // password must survive, as nothing was reset.
    ASSERT_TRUE(submit("n3wpa55w"));
    expectBanner(kit::BannerKind::Error, "无可用网络");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(settings->getDefaultUserPassword(), Text("0123456789ABCDEF"));
}

}  // namespace
}  // namespace retrieve_three_view_controller_test
}  // namespace mw

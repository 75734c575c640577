/*
 * Drives the login form by simulated typing and taps while a scripted transport holds each request
 * until the test answers it or makes it fail. The usual path is to prepare the stored settings,
 * open the form, type a name and password, tap the button, answer, and then compare the screen,
 * the stored settings, the current user and the posted notifications. Settings go in before
 * opening, because the form shows what is stored at that moment. Closing and pushing screens are
 * animated, so the clock has to be advanced before their outcome is checked.
 */
#include "signin/overdue_login_view_controller.h"

#include <gtest/gtest.h>

#include <any>

#include "app/app_delegate.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace overdue_login_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kPa55wordCipher = "1614EE6507EC5AB7F3818D315994F026";
// printf secret | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kSecretCipher = "7BAD9A93CD0DE032";
// printf old-secret | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kOldSecretCipher = "F6F8EE02752E4F9DC7244377A5E8F2DC";

// An accepted login has error "-1"; the refusal further down uses "2". The username differs from
// the "alice" that the tests type, so a check can tell whether a stored value came from the server
// or from the field. The headImg path has no host, which the stored address must gain.
constexpr const char* kAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/7.png",
    "creditRating": "A", "creditLimit": "5000.00", "vipStatus": "0", "id": "1024",
    "accountAmount": "100.5", "availableBalance": "80", "hasEmail": "0", "hasMobile": "1",
    "mobile": "13800138000", "realName": "王小明", "idcard": "110101199003074514"})";

// The second login, presented in its own container over a screen in the key
// window of a running application.
class OverdueLoginTest : public testing::NetTestCase {
  protected:
    // The members below are already built when this body runs, although they are declared later.
    // The application is shared by the whole process, so it is reset before it gets this test's
    // delegate, and the opener is in the key window before anything is presented over it.
    OverdueLoginTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    // This body runs before the members are destroyed, so the application is reset while the
    // delegate and window still exist.
    ~OverdueLoginTest() override { kit::Application::shared().reset(); }

    // Presented without animation, so a test can use the form at once without advancing the clock.
    void open() { opener->presentViewController(navigation, false); }
    // What an earlier login left on the device.
    void rememberEarlierLogin() {
        // The user name and the account differ on purpose, and the password is the cipher of
        // another one than the tests type, so a later overwrite of any of them shows. The gesture
        // code is filed under the user name, not the account.
        settings->setDefaultUserName("alice_server");
        settings->setDefaultAccount("13800138000");
        settings->setDefaultUserPassword(kOldSecretCipher);
        settings->setDefaultHeaderImageUrl("http://server.test/upload/h/1.png");
        settings->setGesturesPasswordWithAccount("alice_server", "0,4,8,5");
        settings->setDefaultNameList(Names{"13800138000"});
    }

    // The name field may be prefilled and typing appends, so it is cleared first. The name must
    // come before the password because typing in the name empties the password. False means a step
    // on the fields failed.
    [[nodiscard]] bool typeLogin(const std::string& name, const std::string& password) {
        if (!testing::clearText(driver, login->nameWindow)) return false;
        return driver.type(login->nameWindow, name) && driver.type(login->passWindow, password);
    }
    // True says that the button could be tapped, not that a login was sent: with empty fields it
    // is true and the transport count stays 0.
    [[nodiscard]] bool tapLogin() { return driver.tapButton("登 录"); }
    // Answers the latest request, so it must follow a tap that sent one. Draining lets the form
    // handle the answer before the test goes on.
    void answer(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // Keeps the order and any repeats of these two names and drops the other notifications, so
    // comparing with {"update", "loginSuccess"} also proves that each was posted once and in that
    // order.
    std::vector<std::string> postedNames() {
        std::vector<std::string> names;
        for (const auto& name : kit::NotificationCenter::defaultCenter().postedNames()) {
            if (name == "update" || name == "loginSuccess") names.push_back(name);
        }
        return names;
    }
    bool isShowing() { return opener->presentedViewController() == navigation; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<OverdueLoginViewController> login = kit::make<OverdueLoginViewController>();
    // Must stay below the login member: members are initialised in declaration order, and this one
    // is built from it.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(login);
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(OverdueLoginTest, TheBarIsBlueWithCloseAndRegistration) {
    open();
    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "登录");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    // An assertion, since the next lines dereference the value; going on without it would crash
    // the run instead of failing this test.
    ASSERT_TRUE(bar->ownTitleTextAttributes);
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kit::Color::whiteColor());
    EXPECT_EQ(bar->ownTitleTextAttributes->font, kit::Font::named("Arial-BoldMT", 18));
    EXPECT_EQ(login->view()->backgroundColor, kPageBackground);

    const auto left = login->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->image->name(), "nav_back");
    EXPECT_EQ(left->tag, 1);
    EXPECT_EQ(left->tintColor, kit::Color::whiteColor());
    const auto right = login->navigationItem()->rightBarButtonItem();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->title, "注册");
    EXPECT_EQ(right->tag, 2);
    EXPECT_EQ(right->style, kit::BarButtonItemStyle::Done);
}

TEST_F(OverdueLoginTest, TheFormOffersTheRememberedNameAndNamesButNeverTheRememberedPassword) {
    rememberEarlierLogin();
    // The remember flag is off while an earlier login is still stored: the name and the list must
    // be offered all the same.
    settings->setRemeberUser(false);
    open();
    const double width = mainScreenSize().width;

    // A margin of 20 on both sides gives width - 40, so a screen 320 wide has a field of 280.
    EXPECT_EQ(login->nameWindow->frame(), kit::Rect(20, 80, width - 40, 38));
    // The stored user name is shown here, not the account 13800138000, which turns up in the list.
    EXPECT_EQ(login->nameWindow->text(), "alice_server");
    EXPECT_EQ(login->nameWindow->placeholder, "手机号/邮箱账号/用户名");
    EXPECT_EQ(login->nameWindow->leftImage->image->name(), "login_icon");
    EXPECT_EQ(login->nameWindow->rightImage->currentImage()->name(), "login_arrow_down");
    EXPECT_EQ(login->nameWindow->userLists, Names{"13800138000"});
    EXPECT_EQ(login->NameListArr, Names{"13800138000"});

    EXPECT_EQ(login->passWindow->frame(), kit::Rect(20, 134, width - 40, 38));
    EXPECT_EQ(login->passWindow->text(), "");
    EXPECT_TRUE(login->passWindow->secureTextEntry);
    EXPECT_EQ(login->passWindow->placeholder, "密码");
    EXPECT_EQ(login->passWindow->leftImage->image->name(), "login_lock");

    // Lies over the right end of the password field: it spans width - 80 to width - 50 and 137 to
    // 169, inside the field's right edge at width - 20 and its height from 134 to 172.
    EXPECT_EQ(login->rightSwitch->frame(), kit::Rect(width - 80, 137, 30, 32));
    // On means hidden, which matches the secure entry checked above.
    EXPECT_TRUE(login->rightSwitch->isOn());
    auto forgotten = driver.findButton("找回密码？");
    ASSERT_NE(forgotten, nullptr);
    // Starts at width - 90 and is 70 wide, so it ends at width - 20, flush with the fields above.
    EXPECT_EQ(forgotten->frame(), kit::Rect(width - 90, 184, 70, 30));
    EXPECT_EQ(login->check->frame(), kit::Rect(20, 184, 150, 30));
    EXPECT_EQ(login->check->title(), "记住密码");
    EXPECT_EQ(login->check->currentImage(), "checkbox3_unchecked");
    auto signIn = driver.findButton("登 录");
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->frame(), kit::Rect(20, 230, width - 40, 35));
    EXPECT_EQ(signIn->backgroundColor, ColorTools::colorWithHexString("#18b15f"));
    EXPECT_EQ(signIn->currentTitleColor(), kit::Color::whiteColor());

    // Building the form leaves the remember flag as it was.
    EXPECT_FALSE(settings->isRemeberUser());
    EXPECT_FALSE(login->check->isChecked());
    // Behind the whole form, as large as the page.
    EXPECT_EQ(login->view()->subviews().front(), login->backgroundControl());
    EXPECT_EQ(login->backgroundControl()->frame(), login->view()->bounds());
}

TEST_F(OverdueLoginTest, TheCheckBoxShowsAndStoresTheRememberFlagAtOnce) {
    settings->setRemeberUser(true);
    open();
    EXPECT_TRUE(login->check->isChecked());
    EXPECT_EQ(login->check->currentImage(), "checkbox3_checked");
    // Each tick flips the flag: true becomes false here and true again below. The stored value is
    // read straight after, with no login in between.
    ASSERT_TRUE(driver.tick(login->check));
    EXPECT_FALSE(settings->isRemeberUser());
    ASSERT_TRUE(driver.tick(login->check));
    EXPECT_TRUE(settings->isRemeberUser());
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(OverdueLoginTest, TheSwitchTypingAndTheDropDownWorkOnTheFields) {
    settings->setDefaultNameList(Names{"alice", "bob"});
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));

    // The switch shows the password while off.
    ASSERT_TRUE(driver.tap(login->rightSwitch));
    EXPECT_FALSE(login->passWindow->secureTextEntry);
    ASSERT_TRUE(driver.tap(login->rightSwitch));
    EXPECT_TRUE(login->passWindow->secureTextEntry);
    // Switching back and forth must not lose what was typed.
    EXPECT_EQ(login->passWindow->text(), "secret");

    // A name from the drop-down keeps the password...
    ASSERT_TRUE(driver.tap(login->nameWindow->rightImage));
    ASSERT_TRUE(driver.openComboBox(login->nameWindow->comboBox()));
    // Rows count from 0, so row 1 of alice and bob is bob.
    ASSERT_TRUE(driver.pickComboRow(login->nameWindow->comboBox(), 1));
    EXPECT_EQ(login->nameWindow->text(), "bob");
    EXPECT_EQ(login->passWindow->text(), "secret");

    // ...and typing in the name empties it (the picked drop-down is gone
    // from over the field).
    driver.drain();
    EXPECT_EQ(login->nameWindow->comboBox(), nullptr);
    // The letter is appended to the picked name, giving "bobb"; picking a row kept the password,
    // but this edit must not.
    ASSERT_TRUE(driver.type(login->nameWindow, "b"));
    EXPECT_EQ(login->nameWindow->text(), "bobb");
    EXPECT_EQ(login->passWindow->text(), "");
}

TEST_F(OverdueLoginTest, EmptyFieldsOrALoginInFlightDoNothingAtAll) {
    open();
    // The combinations with at least one blank field. The name is entered first in each round, so
    // that it cannot empty the password that the round needs.
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"", "secret"}, {"alice", ""}};
    for (const auto& [name, password] : cases) {
        ASSERT_TRUE(testing::enterText(driver, login->nameWindow, name));
        ASSERT_TRUE(testing::enterText(driver, login->passWindow, password));
        ASSERT_TRUE(tapLogin());
        // A blank field is passed over in silence, without even an error banner.
        EXPECT_FALSE(driver.banner().visible) << name << "/" << password;
        EXPECT_EQ(transport->count(), 0u) << name << "/" << password;
    }

    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    // The first request is still unanswered, so this second tap must not add another.
    ASSERT_TRUE(tapLogin());
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_TRUE(login->isLoading());
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("1"));
    EXPECT_EQ(sent.parameter("name"), Text("alice"));
    // The password travels as the same kind of cipher that is stored on the device, not as typed.
    EXPECT_EQ(sent.parameter("pwd"), Text(kSecretCipher));
    EXPECT_EQ(sent.parameter("deviceType"), Text("2"));

    // A transport failure frees the button and shows nothing.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(login->isLoading());
    EXPECT_FALSE(driver.banner().visible);
    // Nothing is typed again before this tap. A second request therefore also shows that the
    // failure left both fields filled, as a blank one would have sent nothing.
    ASSERT_TRUE(tapLogin());
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(OverdueLoginTest, ARememberedLoginStoresTheAccountAndCloses) {
    rememberEarlierLogin();
    settings->setRemeberUser(true);
    open();
    ASSERT_TRUE(typeLogin("alice", "pa55word"));
    ASSERT_TRUE(tapLogin());
    // Edits the field while the request is in flight. The password stored later must be the one
    // that was sent, pa55word, and not this text.
    ASSERT_TRUE(testing::enterText(driver, login->passWindow, "edited"));
    answer(kAccepted);

    ASSERT_NE(currentUser(), nullptr);
    EXPECT_EQ(currentUser()->userName, Text("alice_server"));
    EXPECT_EQ(postedNames(), (Names{"update", "loginSuccess"}));
    // The typed name joins the end of the list; the server's name does not enter it.
    EXPECT_EQ(settings->getDefaultNameList(), (Names{"13800138000", "alice"}));
    // The user name comes from the answer, while the account below is what was typed.
    EXPECT_EQ(settings->getDefaultUserName(), Text("alice_server"));
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    // Eight characters fill a DES block exactly, so padding adds a second one and the cipher has
    // 32 hex digits; the six of "secret" fit in one block of 16.
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(kPa55wordCipher));
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text("http://server.test/upload/h/7.png"));
    EXPECT_EQ(settings->getdeviceType(), Text("2"));
    // The earlier gesture code belongs to alice_server, the user who has just logged in again, so
    // it survives.
    EXPECT_TRUE(settings->gesturesPasswordMatches("0,4,8,5"));
    EXPECT_FALSE(kit::UserDefaults::standard().has("noPassword"));

    // It closes; no gesture setup follows.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(isShowing());
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(OverdueLoginTest, ALoginNotToBeRememberedLeavesNoLoginAndNoGestureCodeBehind) {
    rememberEarlierLogin();
    settings->setRemeberUser(true);
    open();
    // Turns the flag from true to false before logging in; the earlier login is still stored at
    // this point.
    ASSERT_TRUE(driver.tick(login->check));
    ASSERT_TRUE(typeLogin("alice", "pa55word"));
    ASSERT_TRUE(tapLogin());
    answer(kAccepted);

    // Logged in all the same, and the name is offered next time.
    ASSERT_NE(currentUser(), nullptr);
    EXPECT_EQ(postedNames(), (Names{"update", "loginSuccess"}));
    EXPECT_EQ(settings->getDefaultNameList(), (Names{"13800138000", "alice"}));
    // Read directly by key to see that the values are present but empty: a missing key would give
    // no value, which differs from an empty string.
    for (const char* key : {"UserName", "Account", "HeardImage", "noPassword"}) {
        EXPECT_EQ(kit::UserDefaults::standard().string(key), Text("")) << key;
    }
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(""));
    EXPECT_FALSE(settings->hasGesturesPassword());
    EXPECT_FALSE(settings->isGestureUnlockOffered());
    EXPECT_FALSE(settings->isRemeberUser());
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(isShowing());
}

TEST_F(OverdueLoginTest, ARefusalShowsTheMessageAndStoresOnlyAnEmptyNoPassword) {
    rememberEarlierLogin();
    open();
    ASSERT_TRUE(typeLogin("alice", "wrong"));
    ASSERT_TRUE(tapLogin());
    // Taken after the tap and before the answer, so the comparison below covers just what the
    // refusal itself changes.
    const kit::Json before = kit::UserDefaults::standard().dictionary();
    answer(R"({"error": "2", "msg": "用户名或密码错误"})");

    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "用户名或密码错误");
    kit::Json expected = before;
    expected["noPassword"] = "";
    // Comparing the whole dictionary proves that the earlier login, its password and its gesture
    // code are untouched, not merely that noPassword was added.
    EXPECT_EQ(kit::UserDefaults::standard().dictionary(), expected);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(postedNames().empty());
    // The rejected password stays in the field and the page stays open, so the user can correct it
    // and try again.
    EXPECT_EQ(login->passWindow->text(), "wrong");
    EXPECT_TRUE(isShowing());
    EXPECT_FALSE(login->isLoading());
}

TEST_F(OverdueLoginTest, OfflineTheLoginSaysNoNetwork) {
    open();
    // Switched off after the form is open, so it is the tap that meets the missing network. No
    // request goes out and there is nothing to answer.
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(login->isLoading());
}

TEST_F(OverdueLoginTest, CloseCancelsTheLoginAndDismissesRegistrationAndRecoveryArePushed) {
    open();
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().front()));
    advance(kit::ViewController::transitionDuration);
    // The cast gives null when the top screen is of another type, so the check below covers both
    // the push and its type.
    auto registration =
        std::dynamic_pointer_cast<RegistrationViewController>(navigation->topViewController());
    ASSERT_NE(registration, nullptr);
    EXPECT_TRUE(registration->isShowBackBtn);
    navigation->popViewController(false);
    ASSERT_TRUE(driver.tapButton("找回密码？"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<RetrievePasswordViewController>(navigation->topViewController()),
              nullptr);
    navigation->popViewController(false);

    // The screens pushed above asked for their captchas: the login comes after them.
    const std::size_t login = transport->count();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    const auto close = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(close.size(), 1u);
    // Closes while the login is still unanswered, which is what makes the cancelling visible.
    ASSERT_TRUE(driver.tap(close.front()));
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(isShowing());
    EXPECT_TRUE(transport->wasCancelled(login));
    // The server's late answer counts for nothing.
    transport->respond(login, 200, "text/plain", kAccepted);
    drain();
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_FALSE(driver.banner().visible);
}

}  // namespace
}  // namespace overdue_login_view_controller_test
}  // namespace mw

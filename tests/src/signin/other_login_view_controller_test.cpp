/*
 * Runs the login form that the lock screens and the guide present, from its first look to each way
 * it ends. A tap on the login button checks the fields and the network, sends one request and
 * turns further taps away until it ends. An accepted reply sets the current user, stores the
 * login, broadcasts it and pushes the gesture setup; a refusal stores nothing. The tag given
 * before presentation says who opened the form and decides what closing does. Stored settings, the
 * broadcast log and the tab controller are shared by the process, so the order of setup and reset
 * matters.
 */
#include "signin/other_login_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>

#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/server_settings.h"
#include "screen/base_navigation_vc.h"
#include "screen/theme.h"
#include "signin/other_frist_lock_view_controller.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "src/signin/page_over_the_form.h"
#include "user/app_default_util.h"

namespace mw {
namespace other_login_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kPa55wordCipher = "1614EE6507EC5AB7F3818D315994F026";
// printf old-secret | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
constexpr const char* kOldSecretCipher = "F6F8EE02752E4F9DC7244377A5E8F2DC";

// The user name differs from what the tests type, so a stored "alice_server" must come from the
// reply and a stored "bob" from the form. The picture has only a path, which the form has to
// complete with the server's address.
constexpr const char* kAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/7.png",
    "creditRating": "A", "creditLimit": "5000.00", "vipStatus": "0", "id": "1024",
    "accountAmount": "100.5", "availableBalance": "80", "hasEmail": "0", "hasMobile": "1",
    "mobile": "13800138000", "realName": "王小明", "idcard": "110101199003074514"})";

// The lock screens' login, presented in its own container over the screen
// that opened it, in the key window of a running application.
class OtherLoginTest : public testing::NetTestCase {
  protected:
    // The shared tab controller is dropped first, so none is left from an earlier test. The
    // delegate gets the window because closing from a lock replaces that window's root.
    OtherLoginTest() {
        TabViewController::resetShared();
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        app->setWindow(window);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    // One second passes while the window and the form still exist, so delayed work ends before its
    // objects go. The members are destroyed only after this body.
    ~OtherLoginTest() override {
        advance(1);
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // The tag is set before the form is presented, so the form never runs without knowing its
    // opener.
    void open(int forgetTag) {
        login->forgetTag = forgetTag;
        opener->presentViewController(navigation, false);
    }
    // What an earlier login left on the device.
    void rememberEarlierLogin() {
        // User name and account differ on purpose: a form showing "alice_server" has read the
        // first, one showing the number the second. The gesture is filed under the user name.
        settings->setDefaultUserName("alice_server");
        settings->setDefaultAccount("13800138000");
        settings->setDefaultUserPassword(kOldSecretCipher);
        settings->setGesturesPasswordWithAccount("alice_server", "E38339AFFF0D5248");
        settings->setDefaultNameList(Names{"13800138000"});
    }

    // Nothing is cleared first, so a test that starts with a remembered name and cares about the
    // result has to empty the field itself. If the name cannot be typed, the password is not
    // tried.
    [[nodiscard]] bool typeLogin(const std::string& name, const std::string& password) {
        return driver.type(login->nameWindow, name) && driver.type(login->passWindow, password);
    }
    [[nodiscard]] bool tapLogin() { return driver.tap(driver.findButton("登录")); }
    // Fails unless the bar has exactly one item on the right, so an extra item cannot be tapped by
    // mistake.
    [[nodiscard]] bool tapClose() {
        const auto close = navigation->navigationBar()->rightItemViews();
        return close.size() == 1 && driver.tap(close.front());
    }
    void answer(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // The broadcasts the side menu and the tab roots listen to, with whether each carried an object.
    Names broadcasts() {
        // Reads the whole log in posting order and skips other notifications. An object is added
        // after a colon: "update" carrying "alice_server" becomes "update:alice_server", without
        // one it stays "update". The object must be a string, or the cast throws.
        Names out;
        for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
            if (note.name == "update" || note.name == "loginSuccess" || note.name == "exitSuccess")
                out.push_back(note.name +
                              (note.object.has_value() ? ":" + std::any_cast<std::string>(note.object) : ""));
        }
        return out;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<OtherLoginViewController> login = kit::make<OtherLoginViewController>();
    // Built from the form, so it has to be declared after it: members are initialised in order of
    // declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(login);
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(OtherLoginTest, TheFormOffersTheRememberedNameButNeverTheRememberedPassword) {
    rememberEarlierLogin();
    open(OtherLoginViewController::kOtherAccount);
    // The server's user name, not what was typed at the last login.
    EXPECT_EQ(login->nameWindow->text(), "alice_server");
    // A password is stored, yet the field is empty; the missing text is what stops the tap below.
    EXPECT_EQ(login->passWindow->text(), "");
    EXPECT_TRUE(login->passWindow->secureTextEntry);
    EXPECT_TRUE(settings->isRemeberUser());

    // So the login button alone does not log the locked user in again.
    ASSERT_TRUE(tapLogin());
    EXPECT_EQ(driver.banner().text, "密码为空");
    EXPECT_TRUE(login->passWindow->isFirstResponder());
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(OtherLoginTest, WithNothingRememberedTheFormStartsEmpty) {
    // Nothing is stored in this test, so both fields must come up as empty text.
    open(OtherLoginViewController::kForgottenGesture);
    EXPECT_EQ(login->nameWindow->text(), "");
    EXPECT_EQ(login->passWindow->text(), "");
}

TEST_F(OtherLoginTest, TheFormIsThePasswordLoginsWithAsciiKeyboardsOverAPageWideControl) {
    open(OtherLoginViewController::kFromGuide);
    for (const auto& field : {login->nameWindow, login->passWindow}) {
        EXPECT_EQ(field->keyboardType, kit::KeyboardType::ASCIICapable);
        EXPECT_EQ(field->returnKeyType, kit::ReturnKeyType::Done);
    }
    EXPECT_EQ(login->nameWindow->placeholder, "请输入用户名");
    EXPECT_EQ(login->passWindow->placeholder, "请输入密码");
    ASSERT_NE(driver.findByImage("logo_text"), nullptr);
    ASSERT_NE(driver.findButton("忘记密码"), nullptr);
    auto registration = driver.findButton("注册");
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->tag, 2);
    EXPECT_EQ(login->view()->backgroundColor, kPageBackground);

    // Behind everything and as large as the page.
    const auto background = login->backgroundControl();
    ASSERT_NE(background, nullptr);
    // Views later in the list lie above earlier ones, so being first means being behind
    // everything. The check for an empty list protects the access to the first element.
    ASSERT_FALSE(login->view()->subviews().empty());
    EXPECT_EQ(login->view()->subviews().front(), background);
    EXPECT_EQ(background->frame(), login->view()->bounds());
    EXPECT_TRUE(driver.tap(background));
}

TEST_F(OtherLoginTest, TheBarHasOnlyTheCloseItemAndAWhiteTint) {
    open(OtherLoginViewController::kFromGuide);
    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "登录");
    EXPECT_EQ(bar->tintColor, kit::Color::whiteColor());
    ASSERT_TRUE(bar->ownTitleTextAttributes);
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kBrandRed);
    // The base screen's bar style stays (the password login makes it the default one).
    EXPECT_EQ(bar->barStyle, kit::BarStyle::BlackTranslucent);
    auto left = login->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->customView, nullptr);
    // An item of no size holds the left side of the bar, so there is nothing to see or tap where a
    // back item would be.
    EXPECT_EQ(left->customView->frame().size, (kit::Size{0, 0}));
    auto close = login->navigationItem()->rightBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->image->name(), "Clear_input");
    EXPECT_EQ(close->tag, 1);
    EXPECT_EQ(close->tintColor, kBrandRed);
}

TEST_F(OtherLoginTest, EmptyFieldsAndNoNetworkAreRefusedWithoutSending) {
    open(OtherLoginViewController::kOtherAccount);
    struct Case {
        const char* name;
        const char* password;
        bool offline;
        kit::BannerKind kind;
        const char* banner;
    };
    // The rows fix the order of the checks. With both fields empty the name is complained about,
    // then the password, and the network is looked at only once both are filled. Missing input
    // gives a plain text banner, a missing network an error.
    const Case cases[] = {
        {"", "", false, kit::BannerKind::Text, "用户名为空"},
        {"", "secret", false, kit::BannerKind::Text, "用户名为空"},
        {"alice", "", false, kit::BannerKind::Text, "密码为空"},
        {"alice", "secret", true, kit::BannerKind::Error, "无可用网络"},
    };
    for (const auto& c : cases) {
        // Set in every row, so each states its own network condition.
        kit::Reachability::setNetworkAvailable(!c.offline);
        ASSERT_TRUE(testing::enterText(driver, login->nameWindow, c.name));
        ASSERT_TRUE(testing::enterText(driver, login->passWindow, c.password));
        ASSERT_TRUE(tapLogin()) << c.banner;
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible) << c.banner;
        EXPECT_EQ(banner.kind, c.kind) << c.banner;
        EXPECT_EQ(banner.text, c.banner);
        // A refused attempt must not leave the form loading, or the tap of the next row would be
        // turned away.
        EXPECT_FALSE(login->isLoading());
        // Five seconds keep the rows apart, so the banner read next belongs to its own row.
        advance(5);
    }
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(currentUser(), nullptr);
}

TEST_F(OtherLoginTest, SendsTheLoginAndTurnsAwayASecondTapAfterClosingTheKeyboard) {
    open(OtherLoginViewController::kOtherAccount);
    // The spaces round the name are there to show that it is sent exactly as typed, untrimmed.
    ASSERT_TRUE(typeLogin(" bob ", "pa55word"));
    ASSERT_TRUE(tapLogin());
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("1"));
    EXPECT_EQ(sent.parameter("name"), Text(" bob "));
    // The password leaves the form encrypted, in the same form in which it is later stored.
    EXPECT_EQ(sent.parameter("pwd"), Text(kPa55wordCipher));
    EXPECT_EQ(sent.parameter("deviceType"), Text("2"));
    EXPECT_EQ(sent.parameter("userId"), Text(""));
    EXPECT_EQ(sent.parameter("channelId"), Text(""));
    EXPECT_TRUE(login->isLoading());

    // Typing brings the keyboard back, so the second tap has something to close. It must send
    // nothing and raise no banner, but still take the focus from both fields.
    ASSERT_TRUE(driver.type(login->passWindow, "x"));
    ASSERT_TRUE(tapLogin());
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_FALSE(login->passWindow->isFirstResponder());
    EXPECT_FALSE(login->nameWindow->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(OtherLoginTest, ASuccessfulLoginSetsTheUserRemembersAnnouncesAndGoesToItsGestureSetup) {
    rememberEarlierLogin();
    open(OtherLoginViewController::kOtherAccount);
    // The form opened with the remembered name in it; without clearing, "bob" would not be the
    // whole account.
    ASSERT_TRUE(testing::clearText(driver, login->nameWindow));
    ASSERT_TRUE(typeLogin("bob", "pa55word"));
    ASSERT_TRUE(tapLogin());
    // Edits made while the request runs change nothing of what is remembered.
    ASSERT_TRUE(testing::enterText(driver, login->nameWindow, "edited"));
    ASSERT_TRUE(testing::enterText(driver, login->passWindow, "edited"));
    answer(kAccepted);

    // The order counts: listeners get the new name with "update" before "loginSuccess" arrives,
    // which carries no object.
    EXPECT_EQ(broadcasts(), (Names{"update:alice_server", "loginSuccess"}));
    const auto user = currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, Text("alice_server"));
    EXPECT_EQ(user->userImg, Text("http://server.test/upload/h/7.png"));
    EXPECT_EQ(user->deviceType, Text("2"));

    // The form keeps the list it read on opening; only the stored list gains "bob", at its end.
    EXPECT_EQ(login->NameListArr, Names{"13800138000"});
    EXPECT_EQ(settings->getDefaultNameList(), (Names{"13800138000", "bob"}));
    // Two sources side by side: the user name is the server's, the account is the "bob" that was
    // sent. Had the form read its fields when the answer came, "edited" would be stored here.
    EXPECT_EQ(settings->getDefaultUserName(), Text("alice_server"));
    EXPECT_EQ(settings->getDefaultAccount(), Text("bob"));
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(kPa55wordCipher));
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text("http://server.test/upload/h/7.png"));
    EXPECT_EQ(settings->getdeviceType(), Text("2"));

    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<OtherFristLockViewController>(navigation->topViewController()),
              nullptr);
    // The form stays under the gesture setup, making two screens in the container.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(login->isLoading());
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(OtherLoginTest, ARefusedLoginShowsTheMessageAsAnErrorAndStoresNothing) {
    rememberEarlierLogin();
    open(OtherLoginViewController::kForgottenGesture);
    // Taken after the form has opened and before the login is sent, so any difference later comes
    // from the refused login.
    const kit::Json before = kit::UserDefaults::standard().dictionary();
    ASSERT_TRUE(typeLogin("13900000000", "wrong"));
    ASSERT_TRUE(tapLogin());
    answer(R"({"error": "2", "msg": "用户名或密码错误"})");

    const auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "用户名或密码错误");
    // "noPassword" included: nothing is written.
    EXPECT_EQ(kit::UserDefaults::standard().dictionary(), before);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(broadcasts().empty());
    EXPECT_EQ(navigation->topViewController(), login);
    EXPECT_FALSE(login->isLoading());

    // The button works again.
    ASSERT_TRUE(tapLogin());
    // The fields are not typed again, so the refusal has left them filled; the total rises from
    // one request to two.
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(OtherLoginTest, TransportFailuresAndCancellationShowNothing) {
    open(OtherLoginViewController::kFromGuide);
    ASSERT_TRUE(typeLogin("bob", "secret"));
    ASSERT_TRUE(tapLogin());
    // A timeout ends the loading state without a word, which is what lets the next tap send a
    // second request.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(login->isLoading());
    EXPECT_FALSE(driver.banner().visible);

    // Closing the form gives the login in flight up; its late answer counts
    // for nothing.
    ASSERT_TRUE(tapLogin());
    ASSERT_EQ(transport->count(), 2u);
    ASSERT_TRUE(tapClose());
    // Requests are numbered from 0, so 1 is the second one. The answer given to it next is an
    // accepted one, the case that would do most if the form still listened.
    EXPECT_TRUE(transport->wasCancelled(1));
    transport->respond(1, 200, "text/plain", kAccepted);
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(broadcasts().empty());
    // Nothing was remembered before this test, so the key would exist only if the late answer had
    // been stored.
    EXPECT_FALSE(kit::UserDefaults::standard().has("Account"));
    EXPECT_FALSE(login->isLoading());
}

// Registration and recovery are pushed over the form: the login in flight
// goes on, and its answer logs the user in where they are.
using page_over_the_form::PageOverTheForm;
// Joins the fixture with a parameter that names the button to tap and can tell whether the right
// page opened.
class PageOverTheFormTest : public OtherLoginTest, public ::testing::WithParamInterface<PageOverTheForm> {};

TEST_P(PageOverTheFormTest, KeepsTheLoginInFlight) {
    open(OtherLoginViewController::kOtherAccount);
    ASSERT_TRUE(typeLogin("bob", "secret"));
    ASSERT_TRUE(tapLogin());
    ASSERT_TRUE(driver.tapButton(GetParam().button));
    advance(kit::ViewController::transitionDuration);
    EXPECT_TRUE(GetParam().opened(navigation->topViewController()));
    // Being covered is not being closed: the form is still in the container, so its request lives
    // on and it goes on loading.
    EXPECT_FALSE(transport->wasCancelled(0));
    EXPECT_TRUE(login->isLoading());

    // Answered by number, since the page on top may have sent requests of its own and the last one
    // need not be the login. Those still open are given up at the end.
    transport->respond(0, 200, "text/plain", kAccepted);
    drain();
    ASSERT_NE(currentUser(), nullptr);
    EXPECT_EQ(currentUser()->userName, Text("alice_server"));
    EXPECT_EQ(broadcasts(), (Names{"update:alice_server", "loginSuccess"}));
    EXPECT_EQ(settings->getDefaultAccount(), Text("bob"));
    EXPECT_FALSE(login->isLoading());
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<OtherFristLockViewController>(navigation->topViewController()),
              nullptr);
    transport->abandonPending();
}

// Supplies the pages and a readable name for each; without it the parameterised test would have no
// cases to run.
INSTANTIATE_TEST_SUITE_P(RegistrationAndRecovery, PageOverTheFormTest,
                         page_over_the_form::registrationAndRecovery(), page_over_the_form::nameOf);

TEST_F(OtherLoginTest, CloseFromTheGuideOnlyDismisses) {
    open(OtherLoginViewController::kFromGuide);
    ASSERT_TRUE(tapClose());
    // The guide has no lock to protect, so its screen is uncovered as it was and no log-out is
    // announced.
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(window->rootViewController(), opener);
    EXPECT_TRUE(broadcasts().empty());
}

// Closing the login offered by a lock screen must not get past the lock: the
// earlier user is logged out, as after a log-out, whatever the opener.
TEST_F(OtherLoginTest, CloseFromALockScreenLeavesTheClientLoggedOutInAFreshMainContainer) {
    for (const int forgetTag :
         {OtherLoginViewController::kOtherAccount, OtherLoginViewController::kForgottenGesture}) {
        SCOPED_TRACE(forgetTag);
        // The log runs on across both turns, so it is emptied for the exact comparison below to
        // see only this turn's broadcasts.
        kit::NotificationCenter::defaultCenter().clearLog();
        rememberEarlierLogin();
        // A user is logged in at the start, so finding none afterwards shows that closing logged
        // him out.
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userName = "alice_server";
        app->userInfo->isLogin = "1";
        // Each turn builds its own form, container and lock screen. The fixture's close helper
        // looks at the fixture's container, which is why the close item is fetched by hand below.
        auto screen = kit::make<OtherLoginViewController>();
        screen->forgetTag = forgetTag;
        auto container = kit::make<BaseNavigationVC>(screen);
        auto lockScreen = kit::make<kit::ViewController>();
        window->setRootViewController(lockScreen);
        lockScreen->presentViewController(container, false);
        auto& application = kit::Application::shared();
        // Both settings are the opposite of what is expected at the end, so the light and visible
        // status bar must come from closing the form.
        application.setStatusBarStyle(kit::StatusBarStyle::Default);
        application.setStatusBarHidden(true);
        const kit::Json stored = kit::UserDefaults::standard().dictionary();
        // A login on its way.
        ASSERT_TRUE(driver.type(screen->passWindow, "secret"));
        ASSERT_TRUE(tapLogin());
        // The number of this turn's request: with one sent so far, 1 - 1 = 0. It is kept because
        // later requests would move the last one.
        const std::size_t sent = transport->count() - 1;

        const auto close = container->navigationBar()->rightItemViews();
        ASSERT_EQ(close.size(), 1u);
        ASSERT_TRUE(driver.tap(close.front()));
        // The form goes with the lock, and its login with it: a late answer
        // gets nobody past the lock.
        EXPECT_TRUE(transport->wasCancelled(sent));
        // Answered as accepted although cancelled; if the form still took it, a user would be set
        // and the broadcasts would include a login.
        transport->respond(sent, 200, "text/plain", kAccepted);
        drain();
        // The window has a new root, a side menu around the shared tab controller, so neither the
        // lock screen nor the form is left in front.
        auto root = std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->contentViewController(), TabViewController::shareTableView());
        EXPECT_EQ(currentUser(), nullptr);
        EXPECT_EQ(broadcasts(), (Names{"update", "exitSuccess"}));
        EXPECT_EQ(application.statusBarStyle(), kit::StatusBarStyle::LightContent);
        EXPECT_FALSE(application.isStatusBarHidden());
        // The new side menu offers the login, not the earlier user's greeting.
        auto menu = std::dynamic_pointer_cast<LeftMenuViewController>(root->menuViewController());
        ASSERT_NE(menu, nullptr);
        // Asking for the view makes the menu build it, so the label exists before it is read.
        menu->view();
        EXPECT_EQ(menu->loginUser->text(), "立即登录");
        // The remembered login stays for the lock of the next launch.
        EXPECT_EQ(kit::UserDefaults::standard().dictionary(), stored);
        advance(1);
    }
}

TEST_F(OtherLoginTest, RegistrationAndForgottenPasswordArePushed) {
    open(OtherLoginViewController::kOtherAccount);
    ASSERT_TRUE(driver.tapButton("注册"));
    advance(kit::ViewController::transitionDuration);
    auto registration =
        std::dynamic_pointer_cast<RegistrationViewController>(navigation->topViewController());
    ASSERT_NE(registration, nullptr);
    EXPECT_TRUE(registration->isShowBackBtn);
    // The form has to be on top again before its other button can be tapped.
    navigation->popViewController(false);

    ASSERT_TRUE(driver.tapButton("忘记密码"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<RetrievePasswordViewController>(navigation->topViewController()),
              nullptr);
    // Form and recovery page make two; a registration page left behind would make three.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace other_login_view_controller_test
}  // namespace mw

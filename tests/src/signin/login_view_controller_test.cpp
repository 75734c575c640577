/*
 * Drives the login screen through its controls, with a fake transport in place of the server, and
 * checks what it shows, sends, stores and announces. A test usually opens the form, types into it,
 * taps the login button and then answers or fails the captured request. An accepted reply must set
 * the current user, store the settings, post "update" and "loginSuccess", and only then push the
 * gesture setup. Time and queued work move only by advance and drain, so a test decides when
 * replies and transitions finish. Settings, notifications and the application are shared objects
 * that the tests read back afterwards.
 */
#include "signin/login_view_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/app_delegate.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/switch.h"
#include "kit/ui/window.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/button_layer.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/login_window_text_field.h"
#include "signin/registration_view_controller.h"
#include "signin/retrieve_password_view_controller.h"
#include "src/common/text_entry.h"
#include "src/net/net_fixture.h"
#include "src/signin/page_over_the_form.h"
#include "user/app_default_util.h"

namespace mw {
namespace login_view_controller_test {
namespace {

using Text = std::optional<std::string>;
using Names = std::vector<std::string>;

// printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
constexpr const char* kPa55wordCipher = "1614EE6507EC5AB7F3818D315994F026";

// An accepted reply is marked by error "-1". The username differs from the "alice" that the tests
// type, so a mix-up of server name and typed name shows. hasEmail and hasMobile differ as well,
// which would reveal swapped flags, and 0.125 must come out as "0.12".
constexpr const char* kAccepted = R"({
    "error": "-1", "msg": "登录成功", "username": "alice_server", "headImg": "/upload/h/7.png",
    "creditRating": "http://cdn.test/AA.png", "creditLimit": "5000.00", "vipStatus": "0", "id": "1024",
    "accountAmount": "12345678.91", "availableBalance": 0.125, "hasEmail": 1, "hasMobile": "0",
    "mobile": "13800138000", "realName": "王小明", "idcard": "110101199003074514"})";

// The login screen as the tab roots open it: presented, in its own container,
// over a screen in the window, with an application delegate to hold the user.
class LoginScreenTest : public testing::NetTestCase {
  protected:
    // Only the opener is shown here. The login screen waits for open(), so that a test can first
    // fill the settings the screen finds when it appears.
    LoginScreenTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    // The application object is shared by the whole process, so it is reset here as well, or it
    // would carry this test's delegate and user on into the next one.
    ~LoginScreenTest() override { kit::Application::shared().reset(); }

    // The flag is set before presenting, so the screen already has it when it appears. There is no
    // animation, so a test can use the form at once.
    void open(bool hideLeft = true) {
        login->isHideLeftBtn = hideLeft;
        opener->presentViewController(navigation, false);
    }

    // The password is typed only if typing the name worked, and the result must be checked, or a
    // test would go on with a half-filled form.
    [[nodiscard]] bool typeLogin(const std::string& name, const std::string& password) {
        return driver.type(login->nameWindow, name) && driver.type(login->passWindow, password);
    }
    [[nodiscard]] bool tapLogin() { return driver.tap(driver.findButton("登录")); }
    // Looks only inside the login view, so an equal tag elsewhere in the window does not count.
    // The result is null when the tagged view is not a button, which callers check before using
    // it.
    std::shared_ptr<kit::Button> buttonTagged(int tag) {
        return std::dynamic_pointer_cast<kit::Button>(kit::testing::Driver(login->view()).findByTag(tag));
    }
    // Replies to the most recent request, then lets the queued work run so that the screen has
    // handled the answer on return. The body is JSON although it is sent as text/plain, and must
    // be read all the same.
    void answer(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }
    // Keeps only the two login announcements, in the order posted, because other notifications go
    // through the same center.
    std::vector<std::string> postedNames() {
        std::vector<std::string> names;
        for (const auto& name : kit::NotificationCenter::defaultCenter().postedNames()) {
            if (name == "update" || name == "loginSuccess") names.push_back(name);
        }
        return names;
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<LoginViewController> login = kit::make<LoginViewController>();
    // Must stay declared after login, since members are initialised in that order and this one
    // takes login as its root.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(login);
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    kit::testing::Driver driver;
};

TEST_F(LoginScreenTest, TheFormShowsTheTwoRowsTheButtonsAndRemembersTheUser) {
    open();
    const double width = mainScreenSize().width;
    // No test code sets this; opening the screen alone turns it on. That is why RemeberUser turns
    // up among the stored keys after a login.
    EXPECT_TRUE(settings->isRemeberUser());

    auto logo = std::dynamic_pointer_cast<kit::ImageView>(driver.findByImage("logo_text"));
    ASSERT_NE(logo, nullptr);
    // Centred: on a screen 320 wide the left edge is (320 - 259) / 2 = 30.5.
    EXPECT_EQ(logo->frame(), kit::Rect((width - 259) / 2, 20, 259, 64));

    struct Row {
        std::shared_ptr<kit::TextField> field;
        const char* placeholder;
        const char* icon;
        int trailingTag;
        const char* trailingImage;
        bool secure;
    };
    // Name and password rows share one layout and differ only in these values. The tags 100 and
    // 101 are how other tests find the trailing buttons.
    const Row rows[] = {{login->nameWindow, "请输入用户名", "Account_name", 100, "Clear_input", false},
                        {login->passWindow, "请输入密码", "password", 101, "see", true}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Row& row = rows[i];
        // Both rows lie in one container 100 high, at 0 and 50. Within a row of 50 the icon of 32
        // is centred by an offset of 9 and the trailing button of 20 by an offset of 15. The field
        // ends at width - 60, which leaves 15 points before the trailing button at width - 45.
        const double top = 50.0 * static_cast<double>(i);
        const auto container = row.field->superview();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->frame(), kit::Rect(0, 104, width, 100));
        EXPECT_EQ(row.field->frame(), kit::Rect(70, top, width - 130, 50));
        EXPECT_EQ(row.field->placeholder, row.placeholder);
        EXPECT_EQ(row.field->secureTextEntry, row.secure);
        EXPECT_EQ(row.field->textColor, kit::Color::rgb(62, 62, 62));
        EXPECT_EQ(row.field->font, kit::Font::systemFont(16));
        EXPECT_EQ(row.field->returnKeyType, kit::ReturnKeyType::Done);
        auto icon = kit::testing::Driver(container).findByImage(row.icon);
        ASSERT_NE(icon, nullptr) << row.icon;
        EXPECT_EQ(icon->frame(), kit::Rect(23, top + 9, 32, 32));
        auto trailing = buttonTagged(row.trailingTag);
        ASSERT_NE(trailing, nullptr);
        EXPECT_EQ(trailing->frame(), kit::Rect(width - 45, top + 15, 20, 20));
        EXPECT_EQ(trailing->currentBackgroundImage()->name(), row.trailingImage);
    }

    auto signIn = std::dynamic_pointer_cast<ButtonLayer>(driver.findButton("登录"));
    ASSERT_NE(signIn, nullptr);
    // The container ends at 104 + 100 = 204, so the button starts 20 below it. It ends at 268, and
    // the two smaller buttons follow 12 further down at 280.
    EXPECT_EQ(signIn->frame(), kit::Rect(15, 224, width - 30, 44));
    auto forgotten = driver.findButton("忘记密码");
    ASSERT_NE(forgotten, nullptr);
    EXPECT_EQ(forgotten->frame(), kit::Rect(20, 280, 70, 30));
    EXPECT_EQ(forgotten->currentTitleColor(), kit::Color::rgb(121, 121, 121));
    auto registration = driver.findButton("注册");
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->frame(), kit::Rect(width - 85, 280, 70, 30));
    EXPECT_EQ(registration->tag, 2);
    EXPECT_EQ(login->view()->backgroundColor, kPageBackground);
}

TEST_F(LoginScreenTest, TheBarOffersOnlyTheCloseItem) {
    open();
    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "登录");
    // The attributes are optional and are read right after this, so the test has to stop here if
    // they are missing.
    ASSERT_TRUE(bar->ownTitleTextAttributes);
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kBrandRed);
    EXPECT_EQ(bar->ownTitleTextAttributes->font, kit::Font::systemFont(20));
    EXPECT_EQ(bar->barStyle, kit::BarStyle::Default);

    const auto item = login->navigationItem();
    EXPECT_TRUE(item->hidesBackButton());
    auto left = item->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->customView, nullptr);
    // An empty view of no size fills the left place, so together with the hidden back button
    // nothing can be tapped on that side.
    EXPECT_EQ(left->customView->frame().size, (kit::Size{0, 0}));
    auto close = item->rightBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->image->name(), "Clear_input");
    EXPECT_EQ(close->style, kit::BarButtonItemStyle::Done);
    EXPECT_EQ(close->tintColor, kBrandRed);
    EXPECT_EQ(close->tag, 1);
}

// The name is checked before the password, so when both are empty only the name is complained
// about, and the focus goes to the field that has to be filled.
TEST_F(LoginScreenTest, EmptyFieldsAreRefusedNameFirstAndNothingIsSent) {
    open();
    struct Case {
        const char* name;
        const char* password;
        const char* banner;
        bool focusOnName;
    };
    const Case cases[] = {
        {"", "", "用户名为空", true},
        {"", "secret", "用户名为空", true},
        {"alice", "", "密码为空", false},
    };
    for (const auto& c : cases) {
        // The fields carry over from one case to the next, so each case sets both anew. The third,
        // for example, has to get rid of the "secret" that the second left behind.
        ASSERT_TRUE(testing::enterText(driver, login->nameWindow, c.name));
        ASSERT_TRUE(testing::enterText(driver, login->passWindow, c.password));
        // Takes the focus away first, so that the focus found after the tap was put there by the
        // refusal and not left over from entering the text.
        login->view()->endEditing(true);
        ASSERT_TRUE(tapLogin()) << c.banner;
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible);
        EXPECT_EQ(banner.kind, kit::BannerKind::Text);
        EXPECT_EQ(banner.text, c.banner);
        EXPECT_EQ(login->nameWindow->isFirstResponder(), c.focusOnName) << c.banner;
        EXPECT_EQ(login->passWindow->isFirstResponder(), !c.focusOnName) << c.banner;
        EXPECT_EQ(transport->count(), 0u);
        // The value is 2 while no login has been sent; the sending test expects 1 once a request
        // is out.
        EXPECT_EQ(login->typeNum(), 2);
    }
}

// The second round matters: if the first refused tap left the screen loading, the next tap would
// be ignored and show no banner.
TEST_F(LoginScreenTest, OfflineEachTapSaysNoNetworkAndSendsNothing) {
    open();
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(typeLogin("alice", "secret"));
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(tapLogin());
        const auto banner = driver.banner();
        EXPECT_TRUE(banner.visible);
        EXPECT_EQ(banner.kind, kit::BannerKind::Error);
        EXPECT_EQ(banner.text, "无可用网络");
        EXPECT_FALSE(login->isLoading());
        // Lets the banner run out, so the one seen in the next round must be a new one.
        advance(5);
        EXPECT_FALSE(driver.banner().visible);
    }
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(currentUser(), nullptr);
}

// Blanks around the name travel as typed. The password may appear only as cipher text, which the
// search of the whole address confirms beyond the single parameter.
TEST_F(LoginScreenTest, SendsTheNameAsTypedAndThePasswordOnlyEnciphered) {
    open();
    ASSERT_TRUE(typeLogin("  alice ", "pa55word"));
    ASSERT_TRUE(tapLogin());
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    // Beside the seven login parameters the request carries _t and _s. The keys are in byte order,
    // where "_" falls between upper and lower case letters, except _s, which comes after all the
    // others.
    EXPECT_EQ(sent.queryKeys(),
              (Names{"OPT", "_t", "body", "channelId", "deviceType", "name", "pwd", "userId", "_s"}));
    EXPECT_EQ(sent.parameter("OPT"), Text("1"));
    EXPECT_EQ(sent.parameter("name"), Text("  alice "));
    EXPECT_EQ(sent.parameter("pwd"), Text(kPa55wordCipher));
    EXPECT_EQ(sent.parameter("deviceType"), Text("2"));
    EXPECT_EQ(sent.parameter("userId"), Text(""));
    EXPECT_EQ(sent.parameter("channelId"), Text(""));
    EXPECT_EQ(sent.request.url.find("pa55word"), std::string::npos);
    EXPECT_TRUE(login->isLoading());
    EXPECT_EQ(login->typeNum(), 1);
    // No progress HUD on this screen.
    EXPECT_FALSE(driver.hud().shown);
}

// While the request is pending, a tap on the button is accepted but starts no second request.
TEST_F(LoginScreenTest, ASecondTapWhileTheLoginRunsSendsNothing) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    ASSERT_TRUE(tapLogin());
    EXPECT_EQ(transport->count(), 1u);
    // A failure frees the button again.
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_FALSE(login->isLoading());
    // The timed-out login ends without a banner; only the loading state changes.
    EXPECT_FALSE(driver.banner().visible);
    ASSERT_TRUE(tapLogin());
    // Another tap sends again without retyping, so the failure must have left both fields filled.
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(LoginScreenTest, ARefusedLoginShowsTheMessageAndStoresOnlyNoPassword) {
    // Traces of an earlier login are stored first, so that the refused one has something it could
    // wrongly overwrite, such as the account or the name list.
    settings->setDefaultAccount("earlier");
    settings->setDefaultUserPassword("0123456789ABCDEF");
    settings->setGesturesPasswordWithAccount("earlier", "FEDCBA9876543210");
    settings->setDefaultNameList(Names{"earlier"});
    open();
    ASSERT_TRUE(typeLogin("alice", "wrong"));
    ASSERT_TRUE(tapLogin());
    // Taken after opening and tapping, so what those steps store is already included and any
    // difference comes from the refusal itself.
    const kit::Json before = kit::UserDefaults::standard().dictionary();

    answer(R"({"error": "2", "msg": "用户名或密码错误"})");
    const auto banner = driver.banner();
    EXPECT_EQ(banner.kind, kit::BannerKind::Text);
    EXPECT_EQ(banner.text, "用户名或密码错误");
    kit::Json expected = before;
    // The refusal adds this one key with an empty value; everything else in the preferences must
    // equal the earlier copy.
    expected["noPassword"] = "";
    EXPECT_EQ(kit::UserDefaults::standard().dictionary(), expected);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(postedNames().empty());
    // The form stays as it was, so the person can correct one field instead of typing both again.
    EXPECT_EQ(login->nameWindow->text(), "alice");
    EXPECT_EQ(login->passWindow->text(), "wrong");
    EXPECT_EQ(navigation->topViewController(), login);
    EXPECT_FALSE(login->isLoading());
}

// Follows an accepted login from the tap to the gesture setup. The order is part of the check:
// user set, observers told, next screen pushed.
TEST_F(LoginScreenTest, ASuccessfulLoginSetsTheUserRemembersAnnouncesAndGoesToTheGestureSetup) {
    settings->setDefaultNameList(Names{"bob"});
    open();
    ASSERT_TRUE(typeLogin("alice", "pa55word"));
    ASSERT_TRUE(tapLogin());

    // The observers run before the gesture setup is pushed.
    std::vector<std::string> heard;
    auto observer = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    // The cast demands that the object is a plain string and throws for any other type. Observers
    // may read the current user as soon as they hear "update", so it must be set by then, while
    // the login is still the only screen on the stack.
    center.addObserver(observer, "update", [&](const kit::Notification& note) {
        heard.push_back("update:" + std::any_cast<std::string>(note.object));
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        ASSERT_NE(currentUser(), nullptr);
    });
    center.addObserver(observer, "loginSuccess", [&](const kit::Notification& note) {
        heard.push_back(note.object.has_value() ? "loginSuccess with object" : "loginSuccess");
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    });

    // Edits made while the request runs change nothing of what is remembered.
    ASSERT_TRUE(testing::enterText(driver, login->passWindow, "edited"));
    // The typed name and password must have been taken at the tap: the settings below hold "alice"
    // and the cipher text of "pa55word", not "edited".
    ASSERT_TRUE(testing::enterText(driver, login->nameWindow, "edited"));
    answer(kAccepted);

    EXPECT_EQ(heard, (Names{"update:alice_server", "loginSuccess"}));
    const auto user = currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, Text("alice_server"));
    EXPECT_EQ(user->userImg, Text("http://server.test/upload/h/7.png"));
    EXPECT_EQ(user->accountAmount, Text("12345678.91"));
    EXPECT_EQ(user->availableBalance, Text("0.12"));
    EXPECT_TRUE(user->isEmailStatus);
    EXPECT_FALSE(user->isMobileStatus);

    auto& defaults = kit::UserDefaults::standard();
    const kit::Json stored = defaults.dictionary();
    const std::vector<std::string> keys = kit::Value(stored).keys();
    // The password is not among the preferences: it is kept sealed apart.
    EXPECT_EQ(keys, (Names{"NameList", "RemeberUser", "UserName", "Account", "HeardImage", "deviceType"}));
    // The screen's own list is not extended along with the stored one. It still holds only "bob",
    // while the settings have "bob" and "alice".
    EXPECT_EQ(login->NameListArr, Names{"bob"});
    EXPECT_EQ(settings->getDefaultNameList(), (Names{"bob", "alice"}));
    EXPECT_EQ(settings->getDefaultUserName(), Text("alice_server"));
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    EXPECT_EQ(settings->getDefaultUserPassword(), Text(kPa55wordCipher));
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text("http://server.test/upload/h/7.png"));
    EXPECT_EQ(settings->getdeviceType(), Text("2"));
    // This key belongs to a refused login and must not appear after a successful one.
    EXPECT_FALSE(defaults.has("noPassword"));
    // The password is nowhere on disk in the clear.
    std::ostringstream file;
    file << std::ifstream(defaults.filePath()).rdbuf();
    // Proves that the file was really found and read. Without it the next check would also pass on
    // an empty text.
    EXPECT_NE(file.str().find("alice_server"), std::string::npos);
    EXPECT_EQ(file.str().find("pa55word"), std::string::npos);

    // The push is animated, so the top screen is looked at only after the transition time has
    // passed.
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<FristGestureLockViewController>(navigation->topViewController()),
              nullptr);
    EXPECT_FALSE(login->isLoading());
    EXPECT_FALSE(driver.banner().visible);
}

// A login whose password the secure store cannot keep (its key folder
// refused, here a file in the folder's place) offers no gesture setup, which
// would keep nothing that unlocks: an alert says so, and the person goes on
// logged in.
TEST_F(LoginScreenTest, APasswordTheStoreCannotKeepIsSaidSoAndNoGestureSetupIsOffered) {
    const auto refused = environment().keychainRoot() / "refused";
    ASSERT_TRUE(kit::files::writeFile(refused, "not a folder"));
    // Must come before the login, because the password is stored while the reply is being handled.
    kit::SecureStore::setKeyFolder(refused);
    open();
    ASSERT_TRUE(typeLogin("alice", "pa55word"));
    ASSERT_TRUE(tapLogin());
    answer(kAccepted);
    advance(kit::ViewController::transitionDuration);

    // Failing to store the password does not undo the login: the user is set as usual and only
    // what follows differs.
    ASSERT_NE(currentUser(), nullptr);
    const auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "登录密码未能保存");
    EXPECT_EQ(std::dynamic_pointer_cast<FristGestureLockViewController>(navigation->topViewController()),
              nullptr);
    // Instead of the gesture setup, the window's root has become the side menu container.
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController()), nullptr);
    EXPECT_FALSE(settings->isGestureUnlockOffered());
}

// The success mark is accepted as the number -1 as well as the text "-1". Null or unreadable
// members do not stop the login either; they only leave their own properties empty.
TEST_F(LoginScreenTest, ASuccessWithANumericErrorAndADamagedBodyStillLogsIn) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    answer(R"({"error": -1, "username": null, "headImg": null, "accountAmount": "n/a", "id": 5})");
    const auto user = currentUser();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userName, std::nullopt);
    EXPECT_EQ(user->userId, Text("5"));
    EXPECT_EQ(user->accountAmount, Text("0.00"));
    // Both announcements are still made, in the same order, even though there is no user name to
    // send along.
    EXPECT_EQ(postedNames(), (Names{"update", "loginSuccess"}));
    // Without a name "update" carries no object at all, so an observer has to test for one before
    // casting.
    for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
        if (note.name == "update") {
            EXPECT_FALSE(note.object.has_value());
        }
    }
    // The account is the typed name and does not depend on the reply, so it is stored even though
    // the server name is missing. The picture address is stored as an empty text rather than left
    // out.
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    EXPECT_EQ(settings->getDefaultUserName(), std::nullopt);
    EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text(""));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<FristGestureLockViewController>(navigation->topViewController()),
              nullptr);
}

// Registration and recovery are pushed over the form: the login in flight
// goes on, and its answer logs the user in where they are.
using page_over_the_form::PageOverTheForm;
// Adds a parameter to the login fixture. It supplies the button that opens a page and a check that
// recognises the page once it is on top.
class PageOverTheLoginTest : public LoginScreenTest, public ::testing::WithParamInterface<PageOverTheForm> {};

// Covering the form must not cancel its request. This is the opposite of closing it, which the
// cancel test further down checks.
TEST_P(PageOverTheLoginTest, KeepsTheLoginInFlight) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    ASSERT_TRUE(driver.tapButton(GetParam().button));
    advance(kit::ViewController::transitionDuration);
    EXPECT_TRUE(GetParam().opened(navigation->topViewController()));
    // The login is request 0, the first one sent. It is addressed by index here and in the reply
    // below, because the page on top may have sent requests of its own, and then the last one
    // would not be the login.
    EXPECT_FALSE(transport->wasCancelled(0));
    EXPECT_TRUE(login->isLoading());

    transport->respond(0, 200, "text/plain", kAccepted);
    drain();
    ASSERT_NE(currentUser(), nullptr);
    EXPECT_EQ(currentUser()->userName, Text("alice_server"));
    EXPECT_EQ(postedNames(), (Names{"update", "loginSuccess"}));
    EXPECT_EQ(settings->getDefaultAccount(), Text("alice"));
    EXPECT_FALSE(login->isLoading());
    advance(kit::ViewController::transitionDuration);
    // The gesture setup goes on top of whichever page is showing, not just on top of the form.
    EXPECT_NE(std::dynamic_pointer_cast<FristGestureLockViewController>(navigation->topViewController()),
              nullptr);
    // Gives up requests that are still waiting for an answer, so that none is left over when the
    // test ends.
    transport->abandonPending();
}

// The cases and their names both come from page_over_the_form, so a page added to that list is
// tested here without any change.
INSTANTIATE_TEST_SUITE_P(RegistrationAndRecovery, PageOverTheLoginTest,
                         page_over_the_form::registrationAndRecovery(), page_over_the_form::nameOf);

// Closing the form gives the login up: its late answer counts for nothing.
TEST_F(LoginScreenTest, ALoginCancelledByLeavingTheScreenShowsNothing) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    // The first item on the right is the close button; tapping it dismisses the screen and cancels
    // the request in flight.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews().at(0)));
    EXPECT_TRUE(transport->wasCancelled(0));
    // Answers the cancelled request on purpose, with a reply that would otherwise log the user in.
    // No banner, user, announcement or stored account may come of it.
    transport->respond(0, 200, "text/plain", kAccepted);
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_TRUE(postedNames().empty());
    EXPECT_FALSE(login->isLoading());
    EXPECT_FALSE(kit::UserDefaults::standard().has("Account"));
}

// The clear button (100) empties the name, and the eye button (101) switches between hidden and
// readable password. Switching twice must bring back the first state without losing the text.
TEST_F(LoginScreenTest, TheTrailingButtonsClearTheNameAndToggleThePassword) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(driver.tap(buttonTagged(100)));
    EXPECT_EQ(login->nameWindow->text(), "");

    auto eye = buttonTagged(101);
    ASSERT_TRUE(driver.tap(eye));
    EXPECT_FALSE(login->passWindow->secureTextEntry);
    EXPECT_TRUE(eye->isSelected());
    EXPECT_EQ(eye->currentImage()->name(), "Dont_see");
    // The state is shown by the image laid over the background: it changes between "Dont_see" and
    // "see", while the background stays "see" throughout.
    EXPECT_EQ(eye->currentBackgroundImage()->name(), "see");
    ASSERT_TRUE(driver.tap(eye));
    EXPECT_TRUE(login->passWindow->secureTextEntry);
    EXPECT_FALSE(eye->isSelected());
    EXPECT_EQ(eye->currentImage()->name(), "see");
    EXPECT_EQ(login->passWindow->text(), "secret");
}

// Closes the form during a login, then checks that the screen is released and not only hidden.
TEST_F(LoginScreenTest, CloseDismissesThePresentedContainerWithoutAnimationAndFreesTheScreen) {
    open();
    ASSERT_TRUE(typeLogin("alice", "secret"));
    ASSERT_TRUE(tapLogin());
    const auto close = navigation->navigationBar()->rightItemViews();
    ASSERT_EQ(close.size(), 1u);
    ASSERT_TRUE(driver.tap(close.front()));
    // Checked straight after the tap, with no time advanced, which holds only if the dismissal is
    // not animated.
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_EQ(window->topViewController(), opener);
    EXPECT_TRUE(transport->wasCancelled(0));

    // Nothing the screen made (its items, buttons, client) keeps it alive.
    std::weak_ptr<LoginViewController> weak = login;
    // The container holds the login as its root, so both references of the fixture have to go
    // before the screen can be freed. Draining then runs queued work that might still hold it.
    login.reset();
    navigation.reset();
    drain();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_FALSE(driver.banner().visible);
}

// Pushed after a login-password change, onto a container nothing presented.
TEST_F(LoginScreenTest, CloseOnAPushedScreenThatNothingPresentedLeavesItShowing) {
    auto root = kit::make<kit::ViewController>();
    auto stack = kit::make<BaseNavigationVC>(root);
    window->setRootViewController(stack);
    // Needs a controller of its own, because the fixture's login already belongs to the other
    // container.
    auto pushed = kit::make<LoginViewController>();
    pushed->isHideLeftBtn = true;
    stack->pushViewController(pushed, false);
    const auto close = stack->navigationBar()->rightItemViews();
    ASSERT_EQ(close.size(), 1u);
    ASSERT_TRUE(driver.tap(close.front()));
    // Allows time for a dismissal to finish, so finding the screen still on top means that the tap
    // really closed nothing.
    advance(1);
    EXPECT_EQ(stack->topViewController(), pushed);
    EXPECT_EQ(stack->navigationBar()->backButton(), nullptr);
}

TEST_F(LoginScreenTest, RegistrationAndForgottenPasswordArePushed) {
    open();
    ASSERT_TRUE(driver.tapButton("注册"));
    advance(kit::ViewController::transitionDuration);
    auto registration =
        std::dynamic_pointer_cast<RegistrationViewController>(navigation->topViewController());
    ASSERT_NE(registration, nullptr);
    // The pushed registration page needs this flag set by the login screen.
    EXPECT_TRUE(registration->isShowBackBtn);
    // Popped without animation, so the form and its buttons are back at once for the second half.
    navigation->popViewController(false);

    ASSERT_TRUE(driver.tapButton("忘记密码"));
    advance(kit::ViewController::transitionDuration);
    EXPECT_NE(std::dynamic_pointer_cast<RetrievePasswordViewController>(navigation->topViewController()),
              nullptr);
    // The form and the recovery page make two; registration must be gone from the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(LoginScreenTest, ReturnAndATouchOnThePagePutTheKeyboardAway) {
    open();
    ASSERT_TRUE(driver.type(login->nameWindow, "a"));
    ASSERT_TRUE(driver.pressReturn(login->nameWindow));
    EXPECT_FALSE(login->nameWindow->isFirstResponder());

    ASSERT_TRUE(driver.type(login->passWindow, "b"));
    // The touch lands on the container around the rows, not on a field, and this is enough to end
    // editing.
    ASSERT_TRUE(driver.tap(login->passWindow->superview()));
    EXPECT_FALSE(login->passWindow->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());

    // The login button itself leaves the keyboard where it is: the fields
    // are not directly on the page.
    ASSERT_TRUE(driver.type(login->passWindow, "c"));
    // Both fields are filled because an empty one would be refused, and the refusal moves the
    // focus itself. The name is typed last, so it holds the focus when the button is tapped.
    ASSERT_TRUE(driver.type(login->nameWindow, "a"));
    ASSERT_TRUE(tapLogin());
    EXPECT_TRUE(login->nameWindow->isFirstResponder());
}

// What other screens' controls would send, had this screen any.
TEST_F(LoginScreenTest, TheUnwiredOperationsWorkForWhateverSendsThem) {
    // The screen makes none of the controls used below, so the test builds them, connects them to
    // the login and adds them to its view. This exercises the name list, the check box, the switch
    // and changeValue.
    open();
    auto field = kit::make<LoginWindowTextField>(kit::Rect(20, 400, 280, 35));
    login->view()->addSubview(field);
    field->textWithleftImage("Account_name", std::string("see"), "手机号/邮箱账号/用户名");
    field->userLists = {"alice", "bob"};
    field->loginWindowDelegate = std::weak_ptr<LoginWindowDelegate>(login);
    ASSERT_TRUE(driver.tap(field->rightImage));
    ASSERT_TRUE(driver.openComboBox(field->comboBox()));
    // Rows count from 0, so row 1 is "bob". The choice travels through the delegate and must end
    // up in the login's own name field, not only in the one with the list.
    ASSERT_TRUE(driver.pickComboRow(field->comboBox(), 1));
    EXPECT_EQ(login->nameWindow->text(), "bob");

    auto check = kit::make<kit::CheckBox>(kit::Rect(20, 450, 150, 30));
    check->delegate = std::weak_ptr<kit::CheckBoxDelegate>(login);
    login->view()->addSubview(check);
    // Opening the form has already turned remembering on, so one tick would change nothing
    // visible. The second tick turns it off and the third on again, which shows that the setting
    // follows the box.
    ASSERT_TRUE(driver.tick(check));
    ASSERT_TRUE(driver.tick(check));
    EXPECT_FALSE(settings->isRemeberUser());
    ASSERT_TRUE(driver.tick(check));
    EXPECT_TRUE(settings->isRemeberUser());

    auto toggle = kit::make<kit::Switch>(kit::Rect(200, 450, 51, 31));
    toggle->addTarget(login, &LoginViewController::switchAction, kit::ControlEvent::ValueChanged);
    login->view()->addSubview(toggle);
    // Starts with the password readable, so that switching on, which must hide it, is seen as a
    // change. Switching off makes it readable again.
    login->passWindow->secureTextEntry = false;
    ASSERT_TRUE(driver.tap(toggle));
    EXPECT_TRUE(login->passWindow->secureTextEntry);
    ASSERT_TRUE(driver.tap(toggle));
    EXPECT_FALSE(login->passWindow->secureTextEntry);

    ASSERT_TRUE(testing::enterText(driver, login->passWindow, "secret"));
    // Called directly, without any control; it must empty the password field.
    login->changeValue();
    EXPECT_EQ(login->passWindow->text(), "");
}

}  // namespace
}  // namespace login_view_controller_test
}  // namespace mw

/*
 * Launches the application delegate under a simulated clock, stored defaults and a scripted
 * transport, and checks what a start leaves behind: the root screen, the registrations, the first
 * requests and the detail a push opens. Flags, logins and settings are stored first, because the
 * launch reads them; the delegate, the root and the recorded requests are inspected afterwards.
 * Loops reset both the application and the shared tab controller between launches, since these
 * outlive a delegate. Later tests drive the URL, token and advert handlers, while device names and
 * launch pictures are plain table checks.
 */
#include "app/app_delegate.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <stdexcept>

#include "app/guide_view_controller.h"
#include "app/left_menu_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "common/is_iphone_device.h"
#include "home/home_view_controller.h"
#include "info/info_news_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/reachability_monitor.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "net/change_ledger.h"
#include "signin/gesture_lock_view_controller.h"
#include "start_up_fixture.h"
#include "user/current_user.h"

namespace mw {
namespace app_delegate_test {
namespace {

using testing::StartUpTest;

// A withdrawal of 100 by user 10086 that the launch before left in the ledger
// of changes: sent (its outcome unknown) or only entered.
bool leaveWithdrawalOfAnEarlierLaunch(bool sent) {
    // The entry's times are both the test clock's now, so the change looks freshly made at the
    // launch that follows. The sent argument alone separates a change whose outcome is unknown
    // from one that never left the device; amount, user and state are the same.
    const double now = kit::Clock::current().now();
    const kit::Json entry{{"id", 1},
                          {"operation", "144"},
                          {"conflict", "balance"},
                          {"subject", ""},
                          {"userId", "10086"},
                          {"amount", "100"},
                          {"reference", ""},
                          {"sentAt", now},
                          {"onServerClock", false},
                          {"deviceSentAt", now},
                          {"sent", sent},
                          {"state", "out"}};
    // Has to be on disk before launch(), under the ledger's own file name. The content is an
    // object with an entries list, here of one. Callers assert the returned success, as a missing
    // file would let a check that expects silence pass for the wrong reason.
    return kit::files::writeFile(kit::Sandbox::current().library() / ChangeLedger::kFileName,
                                 kit::Json{{"entries", kit::Json::array({entry})}}.dump() + "\n");
}

// A plain fixture for starts that may throw: it makes no delegate, so the test creates one after
// its settings are in place. The tab controller is shared and survives the application's reset, so
// it is reset separately.
class AppDelegateTest : public kit::testing::TestCase {
  protected:
    AppDelegateTest() { kit::Application::shared().reset(); }
    ~AppDelegateTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
};

TEST_F(AppDelegateTest, StartUpRefusesToRunWithoutItsKeys) {
    struct Case {
        const char* name;
        const char* signingKey;
        const char* cipherKey;
        const char* namedSetting;  // nullptr: starts
    };
    // A start needs a signing key and a cipher key of at least eight bytes: seven are refused,
    // eight pass, and one character is enough for the signing key. namedSetting is what the
    // error's text must mention.
    const Case cases[] = {
        {"both present", "pW7nXc3vTq9mRb2s", "hQ3tVn8sLk2YbAx6", nullptr},
        {"no signing key", "", "hQ3tVn8sLk2YbAx6", "signingKey"},
        {"no cipher key", "pW7nXc3vTq9mRb2s", "", "cipherKey"},
        {"short cipher key", "pW7nXc3vTq9mRb2s", "1234567", "cipherKey"},
        {"eight bytes suffice", "k", "12345678", nullptr},
    };
    for (const auto& c : cases) {
        kit::Bundle::main().overrideSetting("signingKey", c.signingKey);
        kit::Bundle::main().overrideSetting("cipherKey", c.cipherKey);
        auto delegate = kit::make<AppDelegate>();
        kit::Application::shared().setDelegate(delegate);
        if (c.namedSetting == nullptr) {
            EXPECT_TRUE(kit::Application::shared().launch()) << c.name;
        } else {
            try {
                kit::Application::shared().launch();
                ADD_FAILURE() << c.name << ": started without its keys";
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find(c.namedSetting), std::string::npos) << c.name;
            }
        }
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
}

// ---- Root choice

TEST_F(StartUpTest, FirstLaunchSetsBothFlagsAndShowsTheGuideEvenWithAStoredLogin) {
    // A login and a gesture somehow stored before the first launch change nothing.
    rememberLogin(true);
    ASSERT_FALSE(defaults->isFirstLancher());
    ASSERT_FALSE(defaults->isRemeberUser());

    launch();
    EXPECT_NE(std::dynamic_pointer_cast<GuideViewController>(root()), nullptr);
    EXPECT_TRUE(defaults->isFirstLancher());
    EXPECT_TRUE(defaults->isRemeberUser());
    EXPECT_EQ(delegate->openType, "1");
    EXPECT_EQ(delegate->gestureLockView, nullptr);
    auto window = delegate->window();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_FALSE(window->hidden);
    EXPECT_EQ(window->backgroundColor, kit::Color::whiteColor());
    EXPECT_EQ(window->frame(), app.mainScreenBounds());
    EXPECT_EQ(transport->count(), 0u);  // no tab shows, so nothing is asked for

    // The flags are on disk: the next launch goes past the guide to the unlock.
    kit::UserDefaults::standard().reload();
    // Stands for a new start of the process: the defaults are reread from disk above, so only what
    // was really saved can steer the second launch. With the flags set, the login stored at the
    // top now leads to the unlock, and openType stays unset.
    app.reset();
    launch();
    auto lock = std::dynamic_pointer_cast<GestureLockViewController>(root());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(delegate->gestureLockView, lock);
    EXPECT_EQ(delegate->openType, std::nullopt);
}

TEST_F(StartUpTest, ALaterLaunchStartsOnTheUnlockOnlyWithAccountPasswordAndGesture) {
    struct Case {
        const char* name;
        std::optional<std::string> account;
        std::optional<std::string> password;
        std::optional<std::string> gesture;
        bool locked;
    };
    // The unlock shows only when account, password and gesture are all there; an empty account
    // means logged out, and an empty gesture counts as none. A single gap leads to the main
    // container instead.
    const Case cases[] = {
        {"all three", "13800138000", "5A1F0C3E9B7D2468", "E38339AFFF0D5248", true},
        {"no gesture", "13800138000", "5A1F0C3E9B7D2468", std::nullopt, false},
        {"empty gesture", "13800138000", "5A1F0C3E9B7D2468", "", false},
        {"logged out (empty account)", "", "5A1F0C3E9B7D2468", "E38339AFFF0D5248", false},
        {"no password", "13800138000", std::nullopt, "E38339AFFF0D5248", false},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rememberLaunched();
        defaults->setDefaultAccount(c.account);
        defaults->setDefaultUserPassword(c.password);
        defaults->setGesturesPasswordWithAccount(std::nullopt, c.gesture);
        // The bar starts hidden, so finding it visible afterwards proves that the launch showed
        // it. Likewise the light style can only come from the launch, as the start value is the
        // default one.
        app.setStatusBarStyle(kit::StatusBarStyle::Default);
        app.setStatusBarHidden(true);

        launch();
        // Light over the main container's red strip; the unlock's white page
        // takes the dark style, which reads on it.
        EXPECT_EQ(app.statusBarStyle(),
                  c.locked ? kit::StatusBarStyle::Default : kit::StatusBarStyle::LightContent);
        EXPECT_FALSE(app.isStatusBarHidden());
        EXPECT_TRUE(delegate->window()->isKeyWindow());
        if (c.locked) {
            EXPECT_NE(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);
            EXPECT_EQ(delegate->gestureLockView, root());
        } else {
            auto container = std::dynamic_pointer_cast<kit::SideMenuController>(root());
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
            EXPECT_NE(std::dynamic_pointer_cast<LeftMenuViewController>(container->menuViewController()),
                      nullptr);
            EXPECT_EQ(delegate->gestureLockView, nullptr);
        }
        app.reset();
        TabViewController::resetShared();
    }
}

// What an earlier launch left to tell (a withdrawal entered but never sent)
// waits while the launch's gesture lock is up, and is told once the person
// is past it, to them: never over the pad, where it would be dismissed unread.
TEST_F(StartUpTest, AnOutcomeOfAnEarlierLaunchWaitsForTheUnlock) {
    rememberLaunched();
    rememberLogin(true);
    ASSERT_TRUE(leaveWithdrawalOfAnEarlierLaunch(/*sent=*/false));
    launch();
    ASSERT_NE(std::dynamic_pointer_cast<GestureLockViewController>(root()), nullptr);
    // Puts the ledger entry's user in the delegate while the lock is still up, so the lock alone
    // can hold the message back during the five seconds that follow.
    auto user = kit::make<UserInfo>();
    user->userId = "10086";
    delegate->userInfo = user;
    advance(5);
    EXPECT_EQ(kit::AlertView::topAlert(), nullptr) << "told over the lock";
    // Replaces the lock by the main container. The ledger tries again at an interval, so one full
    // interval must pass before the alert can be counted on.
    delegate->showMainContainer(*root());
    advance(ChangeLedger::kTellRetrySeconds);
    const auto told = kit::AlertView::topAlert();
    ASSERT_NE(told, nullptr);
    // Only the ends of the text are compared: the amount of 100 at the front and the advice to
    // submit again at the back, with the part between left open.
    EXPECT_TRUE(told->message.starts_with("上一笔提现（100元，")) << told->message;
    EXPECT_TRUE(told->message.ends_with("）未发出，可重新提交")) << told->message;
    kit::AlertView::reset();
}

// A withdrawal an earlier launch left unknown is read back for its person
// only: not while nobody is signed in (the launch), and at once when they
// sign in.
TEST_F(StartUpTest, AnUnknownChangeIsReadBackAtItsPersonsSignIn) {
    rememberLaunched();
    ASSERT_TRUE(leaveWithdrawalOfAnEarlierLaunch(/*sent=*/true));
    // Counts the read-back requests alone, by their OPT of 146, because the launch also sends the
    // requests of the tabs' lists.
    const auto reads = [this] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == std::optional<std::string>("146") ? 1 : 0;
        return count;
    };
    launch();
    advance(1);
    EXPECT_EQ(reads(), 0u) << "read with nobody signed in";
    auto user = kit::make<UserInfo>();
    user->userId = "10086";
    // Signing in goes through setCurrentUser(), not through a plain assignment to the delegate,
    // since the read must follow from the sign-in itself.
    setCurrentUser(user);
    drain();
    EXPECT_EQ(reads(), 1u) << "not read at the sign-in";
}

TEST_F(StartUpTest, EveryMainContainerHasANewMenuOverTheOneTabController) {
    // Two containers are made to tell what is shared from what is new: both hold the one tab
    // controller, but each has its own menu, so the menu pointers differ.
    auto first = AppDelegate::mainContainer();
    auto second = AppDelegate::mainContainer();
    for (const auto& container : {first, second}) {
        EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
        EXPECT_NE(std::dynamic_pointer_cast<LeftMenuViewController>(container->menuViewController()),
                  nullptr);
        EXPECT_EQ(container->direction, kit::SideMenuDirection::Left);
        EXPECT_TRUE(container->liveBlur);
        EXPECT_EQ(container->liveBlurBackgroundStyle, kit::SideMenuBlurStyle::Light);
    }
    EXPECT_NE(first->menuViewController(), second->menuViewController());
}

// ---- The launch sequence

TEST_F(StartUpTest, LaunchRegistersTheShareKitWithTheSettingsCredentialsInOrder) {
    using Kind = kit::ShareRegistration::Kind;
    // The credentials are the settings', whatever they are.
    kit::Bundle::main().overrideSetting("wechatAppId", "wx00000000000000a1");
    // Overridden before launch(), because registration takes place during it. Only the WeChat id
    // and this address are changed; the other credentials below are the bundle's own settings.
    kit::Bundle::main().overrideSetting("sinaWeiboRedirectUri", "https://share.test/weibo");
    rememberLaunched();
    launch();
    // Compared as a whole list, so order, count and fields must all match. A kind that takes fewer
    // credentials leaves its remaining fields empty.
    const std::vector<kit::ShareRegistration> expected = {
        {Kind::App, "9c3e5b07f1a8", "", ""},
        {Kind::WeChat, "wx00000000000000a1", "7e29a4c5f3180d6b2ec97a5f04b8d3e1", ""},
        {Kind::SinaWeibo, "731046152", "c5e71b09d2a64f3e8b70c19ad5f24b68", "https://share.test/weibo"},
        {Kind::QZone, "2096518340", "qTe5Rb2wKx9HmPzc", ""},
        {Kind::QQ, "2096587415", "", ""},
        {Kind::Mail, "", "", ""},
        {Kind::SMS, "", "", ""},
    };
    EXPECT_EQ(kit::ShareKit::shared().registrations(), expected);
}

TEST_F(StartUpTest, LaunchRegistersForPushByTheSystemVersion) {
    struct Case {
        const char* version;
        int registrations;  // asks for the token: before and after the settings answer
    };
    // From version 8 on the settings have to be answered as well, and that answer asks for the
    // token again: two requests for 8.0 and 9.3, one for 7.1.
    for (const Case& c : {Case{"8.0", 2}, Case{"9.3", 2}, Case{"7.1", 1}}) {
        SCOPED_TRACE(c.version);
        app.setSystemVersion(c.version);
        launch();
        EXPECT_EQ(app.registeredNotificationTypes(), 7);
        EXPECT_EQ(app.remoteRegistrationCount(), c.registrations);
        app.reset();
        TabViewController::resetShared();
    }
}

TEST_F(StartUpTest, ThePauseRunsOnTheClockBeforeTheWindowAndItsLengthIsASetting) {
    rememberLaunched();
    // The lists' server-time fetches happen while the first screens are built.
    std::vector<double> builtAt;
    // Notes the clock at each server-time read. As these happen while screens are built, the notes
    // tell when building took place without a hook in the screens themselves.
    transport->setSynchronousResponder([&](const kit::testing::SentRequest& request) {
        if (request.path == "/getDateTime") builtAt.push_back(clock().now());
        return std::optional(kit::testing::ScriptedTransport::reply(200, "text/plain", R"({"time":"1"})"));
    });
    EXPECT_FALSE(kit::ReachabilityMonitor::shared().isMonitoring());
    const double start = clock().now();
    launch();
    // The clock is simulated, so the pause costs no real time and its length comes out exact: 1
    // second by default.
    EXPECT_DOUBLE_EQ(clock().now() - start, 1.0);
    ASSERT_FALSE(builtAt.empty());
    // Each read falls at the end of the pause, not at its start, which puts the building of the
    // screens after it.
    for (const double at : builtAt) EXPECT_DOUBLE_EQ(at - start, 1.0);
    EXPECT_TRUE(kit::ReachabilityMonitor::shared().isMonitoring());

    app.reset();
    TabViewController::resetShared();
    // The setting is text holding seconds. The time is taken anew for the second launch, as the
    // clock still carries the first one's second.
    kit::Bundle::main().overrideSetting(AppDelegate::kLaunchPauseSetting, "0.25");
    const double again = clock().now();
    launch();
    EXPECT_DOUBLE_EQ(clock().now() - again, 0.25);
}

TEST_F(StartUpTest, TheMainContainerAsksForTheHomeListAndTheBarTitlesTurnBrandRed) {
    rememberLaunched();
    launch();
    // The investment list loads with the tabs too; the home list is the first request.
    ASSERT_GE(transport->count(), 1u);
    const auto& request = transport->request(0);
    EXPECT_EQ(request.path, "/app/services");
    EXPECT_EQ(request.parameter("OPT"), "122");
    EXPECT_EQ(request.parameter("body"), "");
    EXPECT_EQ(request.parameter("id"), "");
    EXPECT_EQ(request.parameter("deviceType"), "ios");
    // Those four and the signature's two, nothing else.
    auto keys = request.queryKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"OPT", "_s", "_t", "body", "deviceType", "id"}));

    const auto title = kit::NavigationBar::appearance().titleTextAttributes;
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->foregroundColor, kit::Color::rgb(215, 0, 41));
    EXPECT_EQ(title->font, kit::Font::systemFont(20));
}

TEST_F(StartUpTest, TheHomeListIsSentEvenForALoggedInUserWithoutTheirId) {
    // The tab builds before anyone logs in; a user present at that moment
    // still gets the anonymous list.
    delegate = kit::make<AppDelegate>();
    // The delegate is set up by hand instead of through launch(), so that the user is there before
    // the home screen is built.
    auto user = kit::make<UserInfo>();
    user->userId = "1024";
    delegate->userInfo = user;
    app.setDelegate(delegate);
    auto home = kit::make<HomeViewController>();
    // Asking for the view loads it, and the load sends the request; the controller needs no window
    // for that.
    home->view();
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->last().parameter("OPT"), "122");
    EXPECT_EQ(transport->last().parameter("id"), "");
}

// ---- A launch from a push

TEST_F(StartUpTest, ALaunchFromAPushOpensTheDetailItsTypeNames) {
    struct Case {
        const char* name;
        const char* payload;
        const char* opens;  // "news", "bill", "bid" or nullptr
        const char* id;
    };
    // The type chooses which key holds the id: 1 reads id, 2 billId and 3 bidId, and the other ids
    // are ignored. Text and numbers both serve, so 77 becomes "77"; null, a list, an object or a
    // flag opens nothing. Neither does a type that is unknown, absent or a list.
    const Case cases[] = {
        {"news", R"({"type":"1","id":77,"billId":"B-1","bidId":"9"})", "news", "77"},
        {"bill", R"({"type":"2","id":77,"billId":"B-1","bidId":"9"})", "bill", "B-1"},
        {"bid", R"({"type":"3","id":77,"billId":"B-1","bidId":9})", "bid", "9"},
        {"a news push with only its id", R"({"type":"1","id":"12"})", "news", "12"},
        {"unknown type", R"({"type":"7","id":77,"billId":"B-1","bidId":"9"})", nullptr, nullptr},
        {"no type", R"({"id":77})", nullptr, nullptr},
        {"the named id null", R"({"type":"2","id":77,"billId":null,"bidId":"9"})", nullptr, nullptr},
        {"the named id missing", R"({"type":"3","id":77})", nullptr, nullptr},
        {"the named id a list", R"({"type":"1","id":[77],"billId":"B-1","bidId":"9"})", nullptr, nullptr},
        {"the named id an object", R"({"type":"2","id":77,"billId":{"no":"B-1"},"bidId":"9"})", nullptr,
         nullptr},
        {"the named id a flag", R"({"type":"3","id":77,"billId":"B-1","bidId":true})", nullptr, nullptr},
        {"the type a list", R"({"type":["1"],"id":77,"billId":"B-1","bidId":"9"})", nullptr, nullptr},
        {"no payload", R"({"aps":{"badge":1}})", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rememberLaunched();
        app.setApplicationIconBadgeNumber(5);
        kit::Json options = kit::Json::object();
        const kit::Json payload = kit::Json::parse(c.payload);
        // A payload with aps marks the row that launches with an empty options object. Even that
        // counts as having options: the badge goes from 5 to 0, whereas the launch without options
        // at the end leaves it at 3.
        if (!payload.contains("aps")) options["remoteNotification"] = payload;
        launch(options);
        EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
        auto news = presentedDetail<InfoNewsViewController>();
        auto bill = presentedDetail<BillingDetailsViewController>();
        auto bid = presentedDetail<BorrowingDetailsViewController>();
        const std::string opens = c.opens ? c.opens : "";
        const std::string id = c.id ? c.id : "";
        EXPECT_EQ(news != nullptr, opens == "news");
        EXPECT_EQ(bill != nullptr, opens == "bill");
        EXPECT_EQ(bid != nullptr, opens == "bid");
        if (news) {
            EXPECT_EQ(news->newsId, id);
            EXPECT_EQ(news->typeStr, "推送");
        }
        if (bill) {
            EXPECT_EQ(bill->billId, id);
            EXPECT_FALSE(bill->isPay);
        }
        if (bid) {
            EXPECT_EQ(bid->borrowID, id);
            EXPECT_EQ(bid->stateNum, 0);
        }
        if (c.opens) {
            EXPECT_TRUE(root()->presentedViewController()->presentedAnimated());
        }
        // A launch from a push stores nothing for the alerts of later pushes.
        EXPECT_EQ(delegate->typeStr, std::nullopt);
        app.reset();
        TabViewController::resetShared();
    }

    // Without launch options the badge is left alone.
    app.setApplicationIconBadgeNumber(3);
    launch();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
}

// ---- URLs, token, device name

TEST_F(StartUpTest, URLsFromSocialApplicationsAreHandedToTheShareKit) {
    rememberLaunched();
    launch();
    EXPECT_TRUE(app.deliverOpenURL("wx3c90b6e2d47f15a9://oauth?code=0a1b", "com.tencent.xin"));
    EXPECT_TRUE(delegate->handleOpenURL(app, "QQ2096587415://response_from_qq?source=qq"));
    EXPECT_FALSE(app.deliverOpenURL("marrowell://open?page=home", "com.example.browser"));

    const auto& handBacks = kit::ShareKit::shared().handBacks();
    // Each URL is recorded, the refused one too; taken tells them apart and matches what the calls
    // above returned.
    ASSERT_EQ(handBacks.size(), 3u);
    EXPECT_EQ(handBacks[0].url, "wx3c90b6e2d47f15a9://oauth?code=0a1b");
    EXPECT_EQ(handBacks[0].sourceApplication, "com.tencent.xin");
    EXPECT_TRUE(handBacks[0].taken);
    EXPECT_EQ(handBacks[1].sourceApplication, "");
    EXPECT_FALSE(handBacks[2].taken);
    for (const auto& handBack : handBacks) {
        // The delegate is held weakly, so it has to be locked for the comparison; the cast brings
        // both pointers to the same type.
        EXPECT_EQ(handBack.weChatDelegate.lock(), std::static_pointer_cast<kit::Object>(delegate));
    }
}

TEST_F(StartUpTest, TheDeviceTokenIsKeptUnderItsKeyAndReplacedByTheNextOne) {
    rememberLaunched();
    launch();
    auto& stored = kit::UserDefaults::standard();
    app.failRemoteRegistration("no push service");
    EXPECT_FALSE(stored.has("deviceToken"));

    // Raw bytes, not text: kept intact as hexadecimal.
    app.deliverDeviceToken(std::string("\x00\x9f\xff\x10", 4));
    // Two digits for each byte with leading zeros kept: 00 9f ff 10 gives 009fff10. The length
    // passed with the string is needed because its first byte is zero and would otherwise end it.
    EXPECT_EQ(stored.string("deviceToken"), "009fff10");
    app.deliverDeviceToken(std::string("\xab\xcd", 2));
    EXPECT_EQ(stored.string("deviceToken"), "abcd");
    kit::UserDefaults::standard().reload();
    EXPECT_EQ(stored.string("deviceToken"), "abcd");
}

TEST(IsiPhoneDeviceTest, NamesKnownModelsAndPassesOthersThrough) {
    // The spelling of a name matters, odd spacing included: "iPhone6 Plus" has to stay as it is,
    // since the launch picture table knows that form. Unlisted identifiers, the empty one among
    // them, come back unchanged.
    const std::pair<const char*, const char*> table[] = {
        {"iPhone1,1", "iPhone 1G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4s"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"},
        {"iPhone5,4", "iPhone 5c"},
        {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},
        {"iPhone7,1", "iPhone6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone3,2", "Verizon iPhone 4"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        {"iPhone8,1", "iPhone8,1"},
        {"aarch64", "aarch64"},
        {"", ""},
    };
    for (const auto& [identifier, name] : table) {
        EXPECT_EQ(IsiPhoneDevice::deviceString(identifier), name) << identifier;
    }
    struct utsname system {};
    ASSERT_EQ(::uname(&system), 0);
    // The overload without an argument uses this machine's own identifier. The expected name is
    // worked out from uname() too, so the check doesn't depend on where it runs.
    EXPECT_EQ(IsiPhoneDevice::deviceString(), IsiPhoneDevice::deviceString(system.machine));
}

// ---- The launch advert

TEST(LaunchAdvertTest, EachDeviceGroupHasItsLaunchPicture) {
    // Looks up the names that IsiPhoneDevice::deviceString() gives. "iPhone6 Plus" finds its
    // picture, while the same name with one more space gets an empty result, as do the simulator
    // and the iPad.
    const std::pair<const char*, const char*> table[] = {
        {"iPhone 5s", "LaunchImage-700-568h"},
        {"iPhone 5", "LaunchImage-700-568h"},
        {"iPhone 5c", "LaunchImage-700-568h"},
        {"iPhone 4", "LaunchImage-700"},
        {"iPhone 4s", "LaunchImage-700"},
        {"iPhone 6", "LaunchImage-800-667h"},
        {"iPhone6 Plus", "LaunchImage-800-Portrait-736h"},
        {"iPhone 6 Plus", ""},
        {"Simulator", ""},
        {"iPad 2 (WiFi)", ""},
    };
    for (const auto& [device, picture] : table)
        EXPECT_EQ(AppDelegate::launchImageName(device), picture) << device;
}

TEST_F(StartUpTest, TheAdvertLayerShowsTheRememberedPictureAndPreparesItsClientWithoutSending) {
    rememberLaunched();
    defaults->setAppImage("http://127.0.0.1:8780/upload/ad/spring.png");
    launch();
    const std::size_t sent = transport->count();
    delegate->startAdView();

    auto layer = delegate->viewContent;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->superview(), delegate->window());
    EXPECT_EQ(layer->frame(), delegate->window()->bounds());
    EXPECT_EQ(layer->backgroundColor, kit::Color::clear());
    // Two children in this order: the launch picture behind and the advert in front, so the advert
    // covers what it overlaps.
    ASSERT_EQ(layer->subviews().size(), 2u);
    auto picture = std::dynamic_pointer_cast<kit::ImageView>(layer->subviews()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame(), delegate->window()->bounds());
    // This machine names no phone: no launch picture.
    EXPECT_EQ(picture->image, nullptr);
    auto advert = delegate->adImageView;
    ASSERT_EQ(layer->subviews()[1], advert);
    // The advert takes the full width but 85% of the height: 667 * 0.85 = 566.95 points, which
    // leaves the lowest 100.05 to the launch picture behind it.
    EXPECT_EQ(advert->frame(), kit::Rect(0, 0, 375, 667 * 0.85));
    const auto record = kit::ImageLoader::record(*advert);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->url, "http://127.0.0.1:8780/upload/ad/spring.png");

    // Brackets the 0.2 second delay from both sides: no client at 0.19, one at 0.20.
    advance(0.19);
    EXPECT_EQ(delegate->requestClient, nullptr);
    advance(0.01);
    ASSERT_NE(delegate->requestClient, nullptr);
    EXPECT_EQ(delegate->requestClient->delegate.lock(),
              std::static_pointer_cast<HTTPClientDelegate>(delegate));
    EXPECT_EQ(transport->count(), sent);

    // The fade-out leaves the layer transparent and chooses the root again.
    delegate->startAnim();
    EXPECT_EQ(layer->alpha, 0);
    EXPECT_NE(std::dynamic_pointer_cast<kit::SideMenuController>(root()), nullptr);
}

TEST_F(StartUpTest, TheAdvertReplyRemembersItsPictureOrShowsItsMessage) {
    kit::Bundle::main().overrideSetting("serverBaseAddress", "https://server.test");
    rememberLaunched();
    launch();
    delegate->startAdView();
    // Lets the delay pass that creates requestClient, which the replies below are handed in with;
    // before that the pointer is null.
    advance(0.2);
    struct Case {
        const char* name;
        const char* reply;
        std::optional<std::string> picture;  // remembered afterwards
        std::string banner;                  // error banner text, "" for none
    };
    // Only the first of several files is kept, with a path joined to the server's address and a
    // full address left alone. A success without files keeps nothing and says nothing; a refusal
    // shows its msg.
    const Case cases[] = {
        {"a path", R"({"error":"-1","fileNames":["/upload/ad/1.png","/upload/ad/2.png"]})",
         "https://server.test/upload/ad/1.png", ""},
        {"an address", R"({"error":-1,"fileNames":["https://cdn.test/ad.jpg"]})", "https://cdn.test/ad.jpg",
         ""},
        {"no files", R"({"error":"-1","fileNames":null})", std::nullopt, ""},
        {"an empty list", R"({"error":"-1","fileNames":[]})", std::nullopt, ""},
        {"refused", R"({"error":"3","msg":"广告已下线"})", std::nullopt, "广告已下线"},
        {"an empty reply", R"({})", std::nullopt, ""},
    };
    kit::testing::Driver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->setAppImage(std::nullopt);
        // A task made by hand, with no transport behind it, is enough: the reply is passed to the
        // delegate directly, and the tag tells it which request was answered.
        auto task = kit::make<kit::DataTask>(1, kit::HttpRequest::get("app/services"),
                                             std::weak_ptr<kit::HttpTransport>());
        task->tag = AppDelegate::kRequestAdvert;
        delegate->httpResponseSuccess(*delegate->requestClient, task, kit::Json::parse(c.reply));
        EXPECT_EQ(defaults->getAppImage(), c.picture);
        if (c.picture) {
            EXPECT_EQ(kit::ImageLoader::record(*delegate->adImageView)->url, *c.picture);
        }
        EXPECT_EQ(driver.banner().visible, !c.banner.empty());
        if (!c.banner.empty()) {
            EXPECT_EQ(driver.banner().text, c.banner);
        }
        advance(10);  // the banner goes
    }

    // A reply to a request of another kind is not the advert's.
    auto other = kit::make<kit::DataTask>(2, kit::HttpRequest::get("app/services"),
                                          std::weak_ptr<kit::HttpTransport>());
    // The reply itself would be accepted for the advert, so the tag alone makes the delegate
    // ignore it. The last case above left no picture, which is what the final check relies on.
    other->tag = 122;
    delegate->httpResponseSuccess(*delegate->requestClient, other,
                                  kit::Json::parse(R"({"error":"-1","fileNames":["/x.png"]})"));
    EXPECT_EQ(defaults->getAppImage(), std::nullopt);
}

}  // namespace
}  // namespace app_delegate_test
}  // namespace mw

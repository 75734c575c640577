/*
 * Drives the shared Application object through launch, state changes, notifications and URLs, and
 * checks both its recorded state and what it tells its delegate. The delegate turns callbacks into
 * strings in one list, so a single comparison proves their content and their order. Answers to
 * settings requests arrive on the run loop and need drain(), while the deliver calls reach the
 * delegate at once.
 */
#include "kit/ui/application.h"

#include <gtest/gtest.h>

#include "recording_controller.h"

namespace kit::testing {
namespace application_test {
namespace {

class RecordingDelegate : public ApplicationDelegate {
  public:
    // The options are kept apart from the call list, so a test can look inside them while the list
    // still compares as plain names.
    bool didFinishLaunching(Application&, const Json& options) override {
        calls.push_back("didFinishLaunching");
        launchOptions = options;
        return true;
    }
    void applicationDidBecomeActive(Application&) override { calls.push_back("didBecomeActive"); }
    void applicationWillResignActive(Application&) override { calls.push_back("willResignActive"); }
    void applicationDidEnterBackground(Application&) override { calls.push_back("didEnterBackground"); }
    void applicationWillEnterForeground(Application&) override { calls.push_back("willEnterForeground"); }
    // The true returned here is what deliverOpenURL is expected to hand back to its caller.
    bool openURL(Application&, const std::string& url, const std::string& source, const Json&) override {
        calls.push_back("openURL " + url + " " + source);
        return true;
    }
    void didRegisterUserNotificationSettings(Application&, int types) override {
        calls.push_back("settings " + std::to_string(types));
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& token) override {
        calls.push_back("token " + token);
    }
    void didReceiveRemoteNotification(Application&, const Json& payload) override {
        calls.push_back("push " + payload.dump());
    }
    std::vector<std::string> calls;
    Json launchOptions;
};

class ApplicationTest : public UiTestCase {
  protected:
    // Members are built before SetUp runs, so the delegate exists by the time it is attached.
    void SetUp() override { app.setDelegate(delegate); }
    Application& app = Application::shared();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ApplicationTest, LifecycleReachesTheDelegateInOrder) {
    EXPECT_TRUE(app.launch(Json{{"remoteNotification", {{"id", 7}}}}));
    EXPECT_EQ(delegate->launchOptions["remoteNotification"]["id"], 7);
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    // A repeated enterBackground is silent: the expected list below holds only one
    // didEnterBackground.
    app.enterBackground();
    // Coming back from Background announces willEnterForeground before didBecomeActive. The later
    // return from Inactive sends didBecomeActive alone, which is why the list has eight entries.
    app.becomeActive();
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    app.resignActive();
    EXPECT_EQ(app.applicationState(), ApplicationState::Inactive);
    app.becomeActive();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"didFinishLaunching", "didBecomeActive", "willResignActive",
                                        "didEnterBackground", "willEnterForeground", "didBecomeActive",
                                        "willResignActive", "didBecomeActive"}));
}

TEST_F(ApplicationTest, PushRegistrationIsRecordedAndAnswered) {
    const int types = NotificationTypeBadge | NotificationTypeSound | NotificationTypeAlert;
    app.registerForRemoteNotifications();
    app.registerUserNotificationSettings(types);
    EXPECT_EQ(app.remoteRegistrationCount(), 1);
    EXPECT_EQ(app.registeredNotificationTypes(), 7);
    EXPECT_TRUE(delegate->calls.empty());  // the answer comes on the run loop
    drain();
    // Registering for remote notifications brings no token by itself; the test has to deliver one.
    // Draining first puts the settings answer ahead of the token in the list.
    app.deliverDeviceToken("\x01\x02");
    app.deliverRemoteNotification(Json{{"type", "1"}});
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"settings 7", "token \x01\x02", R"(push {"type":"1"})"}));
}

TEST_F(ApplicationTest, UrlsAreRecordedAndAnsweredFromTheSchemes) {
    app.setOpenableSchemes({"weixin", "tel"});
    EXPECT_TRUE(app.canOpenURL("weixin://app"));
    // Schemes match without regard to case and need no slashes after the colon. A string with no
    // scheme is refused.
    EXPECT_TRUE(app.canOpenURL("TEL:10086"));
    EXPECT_FALSE(app.canOpenURL("mqq://"));
    EXPECT_FALSE(app.canOpenURL("no scheme"));
    // A refused URL is still recorded, so openedURLs() lists attempts and not just successes.
    EXPECT_FALSE(app.openURL("mqq://x"));
    EXPECT_TRUE(app.openURL("tel:10086"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"mqq://x", "tel:10086"}));
    // Incoming URLs are not held to the openable schemes: wx123 is not in the list set above, yet
    // it reaches the delegate.
    EXPECT_TRUE(app.deliverOpenURL("wx123://pay", "com.tencent.xin"));
    EXPECT_EQ(delegate->calls.back(), "openURL wx123://pay com.tencent.xin");
}

TEST_F(ApplicationTest, ResetRestoresAFreshProcess) {
    app.setApplicationIconBadgeNumber(3);
    app.setStatusBarStyle(StatusBarStyle::LightContent);
    app.setStatusBarHidden(true);
    app.setMainScreenSize({320, 568});
    app.setSystemVersion("7.1");
    EXPECT_EQ(app.statusBarFrame(), Rect());
    // A window made without a frame takes the main screen size current at that moment, so the size
    // has to be set first.
    auto window = kit::make<Window>();
    EXPECT_EQ(window->frame(), Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    app.reset();
    // The fixture and the local variable still own the delegate and the window, so the null
    // results show that the application itself let go of them.
    EXPECT_EQ(app.delegate(), nullptr);
    EXPECT_EQ(app.keyWindow(), nullptr);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.statusBarStyle(), StatusBarStyle::Default);
    // This one frame covers two resets: it is empty while the bar is hidden, and its width of 375
    // comes from the restored screen size.
    EXPECT_EQ(app.statusBarFrame(), Rect(0, 0, 375, 20));
    EXPECT_EQ(app.mainScreenSize(), (Size{375, 667}));
    EXPECT_EQ(app.systemVersion(), "8.0");
}

}  // namespace
}  // namespace application_test
}  // namespace kit::testing

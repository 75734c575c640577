#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/geometry.h"
#include "kit/ui/view_controller.h"

namespace kit {

class Application;
class Window;

enum class ApplicationState { Active, Inactive, Background };

// Remote-notification types (flags), as the platform numbers them.
enum NotificationType : int {
    NotificationTypeNone = 0,
    NotificationTypeBadge = 1 << 0,
    NotificationTypeSound = 1 << 1,
    NotificationTypeAlert = 1 << 2,
};

// What the application tells its delegate. Every operation is optional.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    // launchOptions is null when the application was started without options;
    // a launch from a push carries the payload under "remoteNotification".
    virtual bool didFinishLaunching(Application& /*app*/, const Json& /*launchOptions*/) { return true; }
    virtual void applicationDidBecomeActive(Application& /*app*/) {}
    virtual void applicationWillResignActive(Application& /*app*/) {}
    virtual void applicationDidEnterBackground(Application& /*app*/) {}
    virtual void applicationWillEnterForeground(Application& /*app*/) {}
    virtual void applicationWillTerminate(Application& /*app*/) {}
    virtual bool handleOpenURL(Application& /*app*/, const std::string& /*url*/) { return false; }
    virtual bool openURL(Application& app, const std::string& url, const std::string& /*sourceApplication*/,
                         const Json& /*annotation*/) {
        return handleOpenURL(app, url);
    }
    virtual void didRegisterUserNotificationSettings(Application& /*app*/, int /*types*/) {}
    // The token as the raw bytes the push service gave.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application& /*app*/,
                                                                  const std::string& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application& /*app*/,
                                                                  const std::string& /*message*/) {}
    virtual void didReceiveRemoteNotification(Application& /*app*/, const Json& /*userInfo*/) {}

    // The delegate's window, when it keeps one.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// The process-wide application: delegate, windows, lifecycle, badge, URLs,
// push registration, status bar, and the main screen's size and system
// version. Tests drive the lifecycle through launch(), enterBackground(),
// becomeActive() and the deliver...() entry points, read what the client
// asked for (opened URLs, registrations), and call reset() between tests.
class Application {
  public:
    static Application& shared();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Windows: the key window is the one made key last that still lives.
    std::shared_ptr<Window> keyWindow() const;
    std::vector<std::shared_ptr<Window>> windows() const;
    // Called by Window.
    void registerWindow(const std::shared_ptr<Window>& window);
    void setKeyWindow(const std::shared_ptr<Window>& window);

    // Lifecycle entry points (tests and the application's main).
    // launch: didFinishLaunching, then the application becomes active.
    bool launch(const Json& launchOptions = Json());
    void resignActive();
    void enterBackground();
    void becomeActive();
    void terminate();
    ApplicationState applicationState() const { return state_; }
    // Whether launch() ran (a screen may be shown without one, as tests do).
    bool isLaunched() const { return launched_; }

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number; }

    // Push registration. The requests are recorded; the replies come from the
    // test through deliverDeviceToken / failRemoteRegistration.
    void registerForRemoteNotifications() { ++remoteRegistrations_; }
    void registerUserNotificationSettings(int types);
    void registerForRemoteNotificationTypes(int types);
    int remoteRegistrationCount() const { return remoteRegistrations_; }
    // The types last asked for, by either registration; 0 when none.
    int registeredNotificationTypes() const { return registeredTypes_; }
    void deliverDeviceToken(const std::string& token);
    void failRemoteRegistration(const std::string& message);
    void deliverRemoteNotification(const Json& userInfo);
    // A URL handed to this application by another one.
    bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = "",
                        const Json& annotation = Json());

    // Opening URLs in other applications: canOpenURL answers from the set of
    // schemes the test installed; openURL records the URL and answers the same.
    // A web address the client may not load (mayLoadAddress) is not opened:
    // openURL answers false and records nothing.
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setOpenableSchemes(std::set<std::string> schemes) { openableSchemes_ = std::move(schemes); }

    // Status bar (application-wide style, as the client sets it).
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // 20 points high at the top of the screen, or empty when hidden.
    Rect statusBarFrame() const;
    static constexpr double statusBarHeight = 20;

    // The main screen (375 × 667 points by default) and the system version
    // ("8.0" by default); tests set other values.
    Size mainScreenSize() const { return screenSize_; }
    Rect mainScreenBounds() const { return Rect(Point{}, screenSize_); }
    void setMainScreenSize(Size size) { screenSize_ = size; }
    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }

    // Back to a fresh process: no delegate, no windows, defaults everywhere,
    // no visible alerts or action sheets, default bar appearance.
    void reset();

  private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    int badge_ = 0;
    int remoteRegistrations_ = 0;
    int registeredTypes_ = 0;
    std::vector<std::string> openedURLs_;
    std::set<std::string> openableSchemes_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    Size screenSize_{375, 667};
    std::string systemVersion_ = "8.0";
};

}  // namespace kit

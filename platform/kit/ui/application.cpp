/*
 * Holds the state of the one process-wide application and tells the delegate when it changes. The
 * lifecycle methods move state_ between Inactive, Active and Background, setting the new state
 * before the delegate hears of it. Windows are held weakly, so being listed here does not keep one
 * alive. Events from outside enter through the deliver methods, which do nothing but answer the
 * caller when no delegate is set.
 */
#include "kit/ui/application.h"

#include <algorithm>
#include <cctype>

#include "kit/foundation/main_loop_turn.h"
#include "kit/foundation/url_check.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"

namespace kit {

// Built on the first call and kept until the process ends, which is why reset() restores the
// fields one by one instead of making a new object.
Application& Application::shared() {
    static Application application;
    return application;
}

std::shared_ptr<Window> Application::keyWindow() const {
    return keyWindow_.lock();
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> live;
    // Windows that have died are skipped but stay in the list, as this method is const;
    // registerWindow() removes them.
    for (const auto& weak : windows_) {
        if (auto window = weak.lock()) live.push_back(window);
    }
    return live;
}

void Application::registerWindow(const std::shared_ptr<Window>& window) {
    std::erase_if(windows_, [](const auto& weak) { return weak.expired(); });
    // A window registered twice keeps its first place, so windows() lists each one once, in order
    // of registration.
    const bool known = std::any_of(windows_.begin(), windows_.end(),
                                   [&](const auto& weak) { return weak.lock() == window; });
    if (!known) windows_.push_back(window);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
    keyWindow_ = window;
}

bool Application::launch(const Json& launchOptions) {
    const MainLoopTurn turn;
    launched_ = true;
    // Starting from Inactive makes becomeActive() send didBecomeActive without
    // willEnterForeground, even if the application was active or in the background before.
    state_ = ApplicationState::Inactive;
    bool answer = true;
    // The local copy keeps the delegate alive through the call, even if it replaces itself with
    // setDelegate(). Its answer is only handed back: false does not stop the application becoming
    // active.
    if (auto delegate = delegate_) answer = delegate->didFinishLaunching(*this, launchOptions);
    becomeActive();
    return answer;
}

void Application::resignActive() {
    const MainLoopTurn turn;
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (auto delegate = delegate_) delegate->applicationWillResignActive(*this);
}

void Application::enterBackground() {
    const MainLoopTurn turn;
    if (state_ == ApplicationState::Background) return;
    // From Active the delegate hears willResignActive and then didEnterBackground; from Inactive
    // this call does nothing and only the second is sent.
    resignActive();
    state_ = ApplicationState::Background;
    if (auto delegate = delegate_) delegate->applicationDidEnterBackground(*this);
}

void Application::becomeActive() {
    const MainLoopTurn turn;
    if (state_ == ApplicationState::Active) return;
    if (state_ == ApplicationState::Background) {
        // The way back from Background passes through Inactive, so the delegate sees that state in
        // willEnterForeground, before didBecomeActive follows.
        state_ = ApplicationState::Inactive;
        if (auto delegate = delegate_) delegate->applicationWillEnterForeground(*this);
    }
    state_ = ApplicationState::Active;
    if (auto delegate = delegate_) delegate->applicationDidBecomeActive(*this);
}

void Application::terminate() {
    const MainLoopTurn turn;
    if (auto delegate = delegate_) delegate->applicationWillTerminate(*this);
}

// The types can be read back at once. The posted reply carries its own copy of them, so a later
// request does not alter it, and it goes to whichever delegate is set when it runs.
void Application::registerUserNotificationSettings(int types) {
    registeredTypes_ = types;
    // The system answers on a later turn of the loop.
    RunLoop::main().post([this, types] {
        if (auto delegate = delegate_) delegate->didRegisterUserNotificationSettings(*this, types);
    });
}

void Application::registerForRemoteNotificationTypes(int types) {
    registeredTypes_ = types;
    ++remoteRegistrations_;
}

void Application::deliverDeviceToken(const std::string& token) {
    if (auto delegate = delegate_) delegate->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::failRemoteRegistration(const std::string& message) {
    if (auto delegate = delegate_) delegate->didFailToRegisterForRemoteNotificationsWithError(*this, message);
}

void Application::deliverRemoteNotification(const Json& userInfo) {
    if (auto delegate = delegate_) delegate->didReceiveRemoteNotification(*this, userInfo);
}

bool Application::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                 const Json& annotation) {
    auto delegate = delegate_;
    return delegate ? delegate->openURL(*this, url, sourceApplication, annotation) : false;
}

bool Application::canOpenURL(const std::string& url) const {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    // The unsigned char parameter matters: tolower() is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return openableSchemes_.contains(scheme);
}

bool Application::openURL(const std::string& url) {
    // The browser it would open in is the client's word for the address.
    if (!mayLoadAddress(url)) return false;
    // Recorded before the scheme is checked, so openedURLs() also lists addresses for which the
    // answer is false.
    openedURLs_.push_back(url);
    return canOpenURL(url);
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
    statusBarStyle_ = style;
}

void Application::setStatusBarHidden(bool hidden, bool) {
    statusBarHidden_ = hidden;
}

Rect Application::statusBarFrame() const {
    return statusBarHidden_ ? Rect() : Rect(0, 0, screenSize_.width, statusBarHeight);
}

// Fields are set directly, so the delegate gets no lifecycle calls. The values repeat the
// initialisers in the class and must be kept in step with them.
void Application::reset() {
    delegate_.reset();
    windows_.clear();
    keyWindow_.reset();
    state_ = ApplicationState::Inactive;
    launched_ = false;
    badge_ = 0;
    remoteRegistrations_ = 0;
    registeredTypes_ = 0;
    openedURLs_.clear();
    openableSchemes_.clear();
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    screenSize_ = Size{375, 667};
    systemVersion_ = "8.0";
    // These keep state of their own outside this object, which would otherwise carry over into the
    // next test.
    ScreenLock::shared().reset();
    AlertView::reset();
    ActionSheet::reset();
    NavigationBar::resetAppearance();
}

}  // namespace kit

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/object.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

class GestureLockViewController;
class OpenLockViewController;

// The application delegate: it starts the application, chooses what the one
// window shows first (the first-launch guide, the gesture unlock or the main
// container), routes push notifications to the news, bill and bid details,
// puts the gesture unlock in front when the application goes to the
// background, and hands URLs coming back from the social applications to the
// share kit. It owns the window and the current user; no user record means
// nobody is logged in.
class AppDelegate : public kit::Object, public kit::ApplicationDelegate, public HTTPClientDelegate {
  public:
    // Said once, at the launch that finds the secure store refused whole.
    static constexpr const char* kStoreRefusedTitle = "登录信息无法读取";
    static constexpr const char* kStoreRefused =
        "本机保存的登录信息无法读取（可能已损坏、被改动或来自别的设备），已停止使用。请用登录密码重新登录。";
    // Said at each launch that finds the store's key out of reach (a locked
    // keyring, a key folder that is not to be trusted); the store is kept.
    static constexpr const char* kStoreShutTitle = "登录信息暂时无法读取";
    static constexpr const char* kStoreShut =
        "本机用来打开登录信息的钥匙现在取不到（钥匙串已锁定，或密钥文件夹不安全），保存的登录信息没有删除。"
        "这次请用登录密码登录；钥匙串解锁后重新打开本应用即可。";
    // The setting holding the pause before the window is made, in seconds.
    static constexpr const char* kLaunchPauseSetting = "launchPauseSeconds";
    // Where the push service's device token is remembered.
    static constexpr const char* kDeviceTokenKey = "deviceToken";
    // The push type of each detail a push opens.
    static constexpr const char* kPushNews = "1";
    static constexpr const char* kPushBill = "2";
    static constexpr const char* kPushBid = "3";
    // The kind of the launch advert's request, carried as its task's tag.
    static constexpr int kRequestAdvert = 888;

    // Installs the application's session, navigator and screen factory (app/app_roles.h).
    AppDelegate();
    ~AppDelegate() override;

    std::shared_ptr<kit::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<kit::Window> window) { window_ = std::move(window); }

    // The current user; null means logged out. The login and unlock paths set
    // it, log-out clears it.
    std::shared_ptr<UserInfo> userInfo;
    // "1" once the first launch has chosen the guide; nothing reads it.
    std::optional<std::string> openType;
    // The push service's application, channel and user ids. Nothing sets them
    // yet; a login sends the user and channel ids only when both are known.
    std::optional<std::string> appId;
    std::optional<std::string> channelId;
    std::optional<std::string> userId;
    // The ids of the last routed push of each type, and the type of the last
    // push that carried all three ids ("%@" renderings of the payload's values).
    std::optional<std::string> idNum;
    std::optional<std::string> billidNum;
    std::optional<std::string> bidNum;
    std::optional<std::string> typeStr;
    // The unlock screen made root at launch.
    std::shared_ptr<GestureLockViewController> gestureLockView;
    // Declared for the unlock on return; nothing sets it.
    std::shared_ptr<OpenLockViewController> openLockView;
    // The launch advert: its full-window layer and its picture.
    std::shared_ptr<kit::View> viewContent;
    std::shared_ptr<kit::ImageView> adImageView;
    // The launch advert's request client, made on first use.
    std::shared_ptr<NetWorkClient> requestClient;

    // ---- Launch.
    // Checks the key settings first (throws when one is missing, see
    // requireKeySettings), then: the share kit's registrations, the push
    // registration, the reachability monitor, the pause, the window, the
    // first root, the screen of a launch push, the navigation-bar look.
    bool didFinishLaunching(kit::Application& app, const kit::Json& launchOptions) override;
    // Chooses and installs the first root: the guide on the first launch, else
    // the gesture unlock when it is offered, else the main container.
    void startRootView();
    // A new main container: the side menu over the one tab controller.
    static std::shared_ptr<kit::SideMenuController> mainContainer();
    // What the unlock, gesture and lock-screen login paths end on: the status
    // bar light and shown, and a new main container as the window's root
    // (what the old root showed goes with it). Asked by a screen: while the
    // client is locked only the lock's own screens end it (kit::ScreenLock),
    // and the others' asking changes nothing. False when refused so; nothing
    // without a window.
    static bool showMainContainer(const kit::ViewController& asker);

    // ---- URLs handed back by the social applications go to the share kit.
    bool handleOpenURL(kit::Application& app, const std::string& url) override;
    bool openURL(kit::Application& app, const std::string& url, const std::string& sourceApplication,
                 const kit::Json& annotation) override;

    // ---- Push notifications.
    void didRegisterUserNotificationSettings(kit::Application& app, int types) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(kit::Application& app,
                                                          const std::string& deviceToken) override;
    // Opens the detail the payload's "type" names: at once while the
    // application is not active, after an alert while it is. While the client
    // is locked it opens nothing and asks nothing later; the badge is
    // cleared. A payload without "id", "billId" and "bidId" (or with one of
    // them null) is dropped whole.
    void didReceiveRemoteNotification(kit::Application& app, const kit::Json& payload) override;
    // The answer to the alert of a push of `type` whose detail shows `id`:
    // the confirm button opens that detail over whatever shows then (a lock
    // come up meanwhile holds the alert under it until it is released).
    void pushAlertClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex, const std::string& type,
                                       const std::string& id);
    // The detail a push of `type` opens, for `id`, as the root of a plain
    // navigation container: the news ("1"), the bill ("2") or the bid.
    static std::shared_ptr<kit::NavigationController> pushDetail(const std::string& type,
                                                                 const std::string& id);
    // ---- The background lock: the unlock on return goes in front of the
    // top-most screen when the gesture unlock is offered and the client is
    // not locked yet, so that the screens never pile up; the client is locked
    // from then until that unlock lets the person in.
    void applicationDidEnterBackground(kit::Application& app) override;

    // ---- The launch advert (nothing starts it).
    void startAdView();
    void startAnim();
    // Prepares the advert's request and its client; the request is not sent.
    void requestData();
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    // The launch picture for a device name; empty for names without one.
    static std::string launchImageName(const std::string& deviceName);

    // The delegate installed in the application, or null when another (or
    // none) is.
    static std::shared_ptr<AppDelegate> shared();

  private:
    void registerShareKit();
    void registerForRemoteNotifications(kit::Application& app);
    void makeWindow();
    void openLaunchPush(kit::Application& app, const kit::Json& launchOptions);
    void presentOverRoot(const std::shared_ptr<kit::ViewController>& controller);
    // Over whatever the key window shows, so that a detail opens also over
    // one opened before.
    void presentOverTop(const std::shared_ptr<kit::ViewController>& controller);
    // A push that opens a detail: its type, the detail's id and its alert's words.
    struct Push {
        std::string type;
        std::string id;
        std::string title;
        std::string description;
    };
    // The ids of the last routed push of each type.
    void noteRouted(const Push& push);
    // The alert whose confirm button opens the push's detail.
    void askToOpen(const Push& push);
    // The lock ended for someone other than the owner of what it covered.
    static void lockEndedForAnother();
    std::shared_ptr<kit::Window> window_;
};

}  // namespace mw

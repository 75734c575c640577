#include "app/app_delegate.h"

#include <cstdio>
#include <utility>

#include "app/app_roles.h"
#include "app/earlier_secrets.h"
#include "app/guide_view_controller.h"
#include "app/left_menu_view_controller.h"
#include "app/main_container.h"
#include "app/tab_view_controller.h"
#include "borrow/billing_details_view_controller.h"
#include "common/is_iphone_device.h"
#include "info/info_news_view_controller.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/reachability_monitor.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/animation.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/screen_lock.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_credentials.h"
#include "kit/widgets/share_kit.h"
#include "net/change_ledger.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/theme.h"
#include "signin/gesture_lock_view_controller.h"
#include "signin/open_lock_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Badge, sound and alert.
constexpr int kNotificationTypes =
    kit::NotificationTypeBadge | kit::NotificationTypeSound | kit::NotificationTypeAlert;
// Below this system version the older push registration is the only one.
constexpr double kUserNotificationSettingsVersion = 8.0;
// The pause when the settings name none.
constexpr double kDefaultLaunchPause = 1.0;
constexpr double kNavigationTitleSize = 20;
// The advert picture covers this share of the window's height.
constexpr double kAdvertHeightShare = 0.85;
constexpr double kAdvertRequestDelay = 0.2;
constexpr double kAdvertFadeDuration = 0.8;
constexpr const char* kOpenedFromPush = "推送";

// The payload key holding the id of the detail a push type opens; null for
// types that open nothing.
const char* idKeyOf(const std::string& type) {
    if (type == AppDelegate::kPushNews) return "id";
    if (type == AppDelegate::kPushBill) return "billId";
    if (type == AppDelegate::kPushBid) return "bidId";
    return nullptr;
}

double launchPause() {
    const std::string text = kit::Bundle::main().setting(AppDelegate::kLaunchPauseSetting);
    return text.empty() ? kDefaultLaunchPause : kit::doubleValue(text);
}

}  // namespace

AppDelegate::AppDelegate() {
    installAppRoles();
}

AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunching(kit::Application& app, const kit::Json& launchOptions) {
    requireKeySettings();
    // A store that does not open as this install's latest is used no more,
    // and the person is told once, after the first screen is up: without
    // words the remembered login would simply be gone.
    auto& store = kit::SecureStore::standard();
    const bool storeRefused = store.refusedWhole() && store.startAfresh();
    // One whose key is out of reach for now is left as it is, and said so at
    // each launch until the key can be had: the remembered login is not lost.
    const std::string storeShut = storeRefused ? std::string() : store.heldShut();
    if (!storeShut.empty()) std::fprintf(stderr, "%s\n", storeShut.c_str());
    moveEarlierSecrets();
    // What a change left unknown when the application last ended is looked
    // up at once: the person may have come back for just that.
    ChangeLedger::shared().checkUnknown();
    registerShareKit();
    registerForRemoteNotifications(app);
    kit::ReachabilityMonitor::shared().startMonitoring();
    // The system's launch picture stays on screen meanwhile.
    kit::Clock::current().sleep(launchPause());
    std::weak_ptr<AppDelegate> weak = sharedAs<AppDelegate>();
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(weak), kit::ScreenLock::kEndedForAnotherNotification,
        [](const kit::Notification&) { lockEndedForAnother(); });
    makeWindow();
    startRootView();
    if (storeRefused || !storeShut.empty()) {
        auto alert = kit::make<kit::AlertView>(storeRefused ? kStoreRefusedTitle : kStoreShutTitle,
                                               storeRefused ? kStoreRefused : kStoreShut,
                                               std::weak_ptr<kit::AlertViewDelegate>(), "确定");
        // Words about the phone's own store, for whoever holds it: said on
        // the lock too, which asks for the password they tell of.
        alert->owner = kit::ScreenLock::shared().screen();
        alert->show();
    }
    openLaunchPush(app, launchOptions);
    kit::TextAttributes title;
    title.foregroundColor = kBrandRed;
    title.font = kit::Font::systemFont(kNavigationTitleSize);
    kit::NavigationBar::appearance().titleTextAttributes = title;
    return true;
}

void AppDelegate::registerShareKit() {
    const kit::ShareCredentials credentials = kit::ShareCredentials::fromSettings();
    auto& share = kit::ShareKit::shared();
    share.registerApp(credentials.appKey);
    share.connectWeChat(credentials.weChatAppId, credentials.weChatAppSecret);
    share.connectSinaWeibo(credentials.sinaWeiboAppKey, credentials.sinaWeiboAppSecret,
                           credentials.sinaWeiboRedirectUri);
    share.connectQZone(credentials.qzoneAppId, credentials.qzoneAppKey);
    share.connectQQ(credentials.qqAppId);
    share.connectMail();
    share.connectSMS();
}

void AppDelegate::registerForRemoteNotifications(kit::Application& app) {
    if (kit::doubleValue(app.systemVersion()) >= kUserNotificationSettingsVersion) {
        app.registerForRemoteNotifications();
        app.registerUserNotificationSettings(kNotificationTypes);
    } else {
        app.registerForRemoteNotificationTypes(kNotificationTypes);
    }
}

void AppDelegate::makeWindow() {
    window_ = kit::make<kit::Window>(kit::Application::shared().mainScreenBounds());
    window_->backgroundColor = kit::Color::whiteColor();
    window_->setRootViewController(kit::make<kit::ViewController>());
    window_->makeKeyAndVisible();
}

void AppDelegate::startRootView() {
    if (!window_) makeWindow();
    auto defaults = AppDefaultUtil::sharedInstance();
    if (!defaults->isFirstLancher()) {
        // Set before the guide shows, so the next launch never shows it again.
        defaults->setFirstLancher(true);
        defaults->setRemeberUser(true);
        openType = "1";
        window_->setRootViewController(kit::make<GuideViewController>());
        window_->makeKeyAndVisible();
        return;
    }
    auto& app = kit::Application::shared();
    app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    app.setStatusBarHidden(false);
    if (defaults->isGestureUnlockOffered()) {
        gestureLockView = kit::make<GestureLockViewController>();
        window_->setRootViewController(gestureLockView);
        kit::ScreenLock::shared().engage(gestureLockView);
    } else {
        window_->setRootViewController(mainContainer());
    }
    window_->makeKeyAndVisible();
}

std::shared_ptr<kit::SideMenuController> AppDelegate::mainContainer() {
    return kit::make<MainContainer>(TabViewController::shareTableView(), kit::make<LeftMenuViewController>());
}

bool AppDelegate::showMainContainer(const kit::ViewController& asker) {
    // Only the lock ends the lock: a screen under it, answered meanwhile,
    // would otherwise take it away with the old root. Whoever is signed in
    // now is who it lets in: the owner of what it covered, or someone else.
    if (!kit::ScreenLock::shared().releaseTo(asker, currentUserId())) return false;
    auto& app = kit::Application::shared();
    app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    app.setStatusBarHidden(false);
    if (auto window = app.keyWindow()) window->setRootViewController(mainContainer());
    // Past the lock: what the ledger of changes kept to tell is told now.
    ChangeLedger::shared().tellKept();
    return true;
}

void AppDelegate::lockEndedForAnother() {
    // The owner's screens go with the tabs that hold them: the next main
    // container starts from the tabs' roots, for whoever comes next.
    TabViewController::resetShared();
}

void AppDelegate::openLaunchPush(kit::Application& app, const kit::Json& launchOptions) {
    if (launchOptions.is_null()) return;
    const kit::Value payload = kit::Value(launchOptions)["remoteNotification"];
    app.setApplicationIconBadgeNumber(0);
    // The same detail a push received while running would open.
    const std::string type = displayText(payload["type"]);
    const char* key = idKeyOf(type);
    if (key == nullptr) return;
    const auto id = replyText(payload[key]);
    if (!id) return;
    // Behind the launch unlock it opens nothing: it would open for whoever
    // gets past the lock.
    if (kit::ScreenLock::shared().isEngaged()) return;
    presentOverRoot(pushDetail(type, *id));
}

bool AppDelegate::handleOpenURL(kit::Application&, const std::string& url) {
    return kit::ShareKit::shared().handleOpenURL(url, weakAs<kit::Object>());
}

bool AppDelegate::openURL(kit::Application&, const std::string& url, const std::string& sourceApplication,
                          const kit::Json&) {
    return kit::ShareKit::shared().handleOpenURL(url, sourceApplication, weakAs<kit::Object>());
}

void AppDelegate::didRegisterUserNotificationSettings(kit::Application& app, int) {
    app.registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(kit::Application&,
                                                                   const std::string& deviceToken) {
    // The token is raw bytes; the defaults keep text, so it is kept as hexadecimal.
    auto& defaults = kit::UserDefaults::standard();
    defaults.remove(kDeviceTokenKey);
    defaults.setString(kDeviceTokenKey, kit::hexLower(deviceToken));
}

void AppDelegate::didReceiveRemoteNotification(kit::Application& app, const kit::Json& json) {
    const kit::Value payload(json);
    // An id, a type or a text of the alert is one text or number; anything
    // else in its place reads as missing.
    for (const char* key : {"id", "billId", "bidId"}) {
        if (!replyText(payload[key])) return;
    }
    typeStr = replyText(payload["type"]);
    const std::string type = typeStr.value_or(std::string());
    const std::string title = displayText(payload["title"]);
    const std::string description = displayText(payload["description"]);
    if (const int badge = replyInt(payload["aps"]["badge"]); badge != 0) {
        app.setApplicationIconBadgeNumber(badge);
    }
    // Under a lock nothing opens and nothing asks later: over the lock (or a
    // login it leads to) the detail would act for whoever holds the phone,
    // and kept for later it would reach whoever gets past the lock.
    const char* key = kit::ScreenLock::shared().isEngaged() ? nullptr : idKeyOf(type);
    if (key != nullptr) {
        Push push{type, displayText(payload[key]), title, description};
        if (app.applicationState() != kit::ApplicationState::Active) {
            noteRouted(push);
            presentOverTop(pushDetail(push.type, push.id));
        } else {
            noteRouted(push);
            askToOpen(push);
        }
    }
    app.setApplicationIconBadgeNumber(0);
}

void AppDelegate::noteRouted(const Push& push) {
    if (push.type == kPushNews) {
        idNum = push.id;
    } else if (push.type == kPushBill) {
        billidNum = push.id;
    } else {
        bidNum = push.id;
    }
}

void AppDelegate::askToOpen(const Push& push) {
    // The alert keeps its own push: confirming it opens this one, whatever
    // arrives while it shows.
    auto alert =
        kit::make<kit::AlertView>(push.title, push.description, std::weak_ptr<kit::AlertViewDelegate>(),
                                  "取消", std::vector<std::string>{"确定"});
    std::weak_ptr<AppDelegate> weak = sharedAs<AppDelegate>();
    alert->showWithHandler([weak, type = push.type, id = push.id](kit::AlertView& shown, int buttonIndex) {
        if (auto self = weak.lock()) self->pushAlertClickedButtonAtIndex(shown, buttonIndex, type, id);
    });
}

void AppDelegate::pushAlertClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex,
                                                const std::string& type, const std::string& id) {
    if (buttonIndex == alert.cancelButtonIndex) return;
    presentOverTop(pushDetail(type, id));
}

std::shared_ptr<kit::NavigationController> AppDelegate::pushDetail(const std::string& type,
                                                                   const std::string& id) {
    std::shared_ptr<kit::ViewController> detail;
    if (type == kPushNews) {
        auto news = kit::make<InfoNewsViewController>();
        news->newsId = id;
        news->typeStr = kOpenedFromPush;
        detail = news;
    } else if (type == kPushBill) {
        auto bill = kit::make<BillingDetailsViewController>();
        bill->billId = id;
        bill->isPay = false;
        detail = bill;
    } else {
        auto bid = kit::make<BorrowingDetailsViewController>();
        bid->borrowID = id;
        bid->stateNum = 0;
        detail = bid;
    }
    return kit::make<kit::NavigationController>(detail);
}

void AppDelegate::presentOverRoot(const std::shared_ptr<kit::ViewController>& controller) {
    auto root = window_ ? window_->rootViewController() : nullptr;
    if (root) root->presentViewController(controller, true);
}

void AppDelegate::presentOverTop(const std::shared_ptr<kit::ViewController>& controller) {
    // A screen that already presents one presents no second: the root does
    // while a detail an earlier push opened, or a login, shows over it.
    auto keyWindow = kit::Application::shared().keyWindow();
    auto top = keyWindow ? keyWindow->topViewController() : nullptr;
    if (top) top->presentViewController(controller, true);
}

void AppDelegate::applicationDidEnterBackground(kit::Application& app) {
    if (!AppDefaultUtil::sharedInstance()->isGestureUnlockOffered()) return;
    // One lock is enough, whichever it is and whatever it has opened over
    // itself (the password login, the gesture setup after it): that login asks
    // for the password anyway, and each trip out would otherwise stack one
    // more unlock and login on the last.
    auto& lock = kit::ScreenLock::shared();
    if (lock.isEngaged()) return;
    auto top = window_ ? window_->rootViewController() : nullptr;
    // Over whatever shows once the dismissals running end (a screen leaving
    // would take the lock with it), so that it is in front on return even
    // when a detail or the login screen is presented.
    for (auto next = top ? top->presentedViewController() : nullptr; next && !next->isBeingDismissed();
         next = next->presentedViewController()) {
        top = next;
    }
    if (!top) return;
    app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    app.setStatusBarHidden(false);
    auto unlock = kit::make<kit::NavigationController>(kit::make<OpenLockViewController>());
    top->presentViewController(unlock, true);
    // What it covers is the signed-in person's: only they get it back.
    lock.engage(unlock, currentUserId());
}

std::string AppDelegate::launchImageName(const std::string& deviceName) {
    if (deviceName == "iPhone 5s" || deviceName == "iPhone 5" || deviceName == "iPhone 5c") {
        return "LaunchImage-700-568h";
    }
    if (deviceName == "iPhone 4" || deviceName == "iPhone 4s") return "LaunchImage-700";
    if (deviceName == "iPhone 6") return "LaunchImage-800-667h";
    if (deviceName == "iPhone6 Plus") return "LaunchImage-800-Portrait-736h";
    return "";
}

void AppDelegate::startAdView() {
    if (!window_) return;
    const kit::Rect bounds = window_->bounds();
    viewContent = kit::make<kit::View>(bounds);
    viewContent->backgroundColor = kit::Color::clear();
    auto launchPicture = kit::make<kit::ImageView>(bounds);
    const std::string pictureName = launchImageName(IsiPhoneDevice::deviceString());
    if (!pictureName.empty()) launchPicture->image = kit::Image::named(pictureName);
    viewContent->addSubview(launchPicture);

    adImageView =
        kit::make<kit::ImageView>(kit::Rect(0, 0, bounds.width(), bounds.height() * kAdvertHeightShare));
    adImageView->backgroundColor = kit::Color::clear();
    kit::ImageLoader::setImage(*adImageView, AppDefaultUtil::sharedInstance()->getAppImage().value_or(""));
    viewContent->addSubview(adImageView);
    window_->addSubview(viewContent);

    std::weak_ptr<AppDelegate> weak = sharedAs<AppDelegate>();
    kit::dispatchAfter(kAdvertRequestDelay, [weak] {
        if (auto self = weak.lock()) self->requestData();
    });
}

void AppDelegate::startAnim() {
    if (auto content = viewContent) {
        kit::animate(kAdvertFadeDuration, [content] { content->alpha = 0; });
    }
    startRootView();
}

void AppDelegate::requestData() {
    // Only the client is made ready: the advert's request is not sent, so the
    // picture shown is the one remembered from an earlier reply.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AppDelegate>());
    }
}

void AppDelegate::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                      const kit::Json& json) {
    if (!task || !task->hasTag(kRequestAdvert)) return;
    const kit::Value reply(json);
    if (reply.size() == 0) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    const kit::Value fileNames = reply["fileNames"];
    if (!fileNames.exists()) return;
    const std::string address = imageAddress(fileNames[0]);
    if (address.empty()) return;
    AppDefaultUtil::sharedInstance()->setAppImage(address);
    if (adImageView) kit::ImageLoader::setImage(*adImageView, address);
}

}  // namespace mw

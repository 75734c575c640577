/*
 * Runs the password login page on top of the shared login form, which calls back into the hooks
 * overridden here. typeNum_ decides whether a reply counts: it starts at kTypeBuilt,
 * loginWillBeSent moves it to kRequestLogin, and acceptsLoginReply lets replies through only in
 * that state. Bar buttons arrive by tag through btnClick.
 */
#include "signin/login_view_controller.h"

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/banners.h"
#include "signin/frist_gesture_lock_view_controller.h"
#include "signin/registration_view_controller.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
// The kind of request the screen has not sent yet; a login makes it kRequestLogin.
constexpr int kTypeBuilt = 2;
}  // namespace

LoginViewController::~LoginViewController() = default;

void LoginViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    typeNum_ = kTypeBuilt;
    initLoginBar();
    if (isHideLeftBtn) navigationItem()->setHidesBackButton(true);
    // Makes nameWindow and passWindow, which touchesBegan uses without a null check, so it must
    // run before the recognizer below is attached.
    initLoginForm();

    // Touches on the page, outside the controls, put the keyboard away.
    auto touches = kit::make<kit::TapGestureRecognizer>(sharedAs<LoginViewController>(),
                                                        &LoginViewController::touchesBegan);
    // Otherwise a recognised tap would be cancelled for the view under it, and buttons on the page
    // could miss their touches.
    touches->cancelsTouchesInView = false;
    view()->addGestureRecognizer(touches);

    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void LoginViewController::btnClick(int tag) {
    if (tag == kTagClose) {
        dismissViewController(false, [] {});
    } else if (tag == kTagRegistration) {
        auto registration = kit::make<RegistrationViewController>();
        // Set before the push, so that the page finds it when it loads.
        registration->isShowBackBtn = true;
        if (auto navigation = navigationController()) navigation->pushViewController(registration, true);
    }
}

void LoginViewController::touchesBegan() {
    nameWindow->resignFirstResponder();
    passWindow->resignFirstResponder();
}

void LoginViewController::loginWillBeSent() {
    // Nothing but viewDidLoad sets this back, so replies stay accepted after the first login is
    // sent.
    typeNum_ = kRequestLogin;
}

bool LoginViewController::acceptsLoginReply() const {
    return typeNum_ == kRequestLogin;
}

void LoginViewController::loginRefused(const std::string& message) {
    AppDefaultUtil::sharedInstance()->setDefaultUserNoPassword("");
    showTextBanner(message);
}

std::shared_ptr<kit::ViewController> LoginViewController::gestureSetup() const {
    return kit::make<FristGestureLockViewController>();
}

}  // namespace mw

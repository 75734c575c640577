#include "signin/other_login_view_controller.h"

#include "kit/foundation/notification_center.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "screen/banners.h"
#include "screen/navigator.h"
#include "screen/theme.h"
#include "signin/other_frist_lock_view_controller.h"
#include "signin/registration_view_controller.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

OtherLoginViewController::~OtherLoginViewController() = default;

void OtherLoginViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initNavigationBar();
    initContentView();
}

void OtherLoginViewController::initNavigationBar() {
    view()->backgroundColor = kPageBackground;
    if (auto navigation = navigationController())
        navigation->navigationBar()->tintColor = kit::Color::whiteColor();
    initLoginBar();
}

void OtherLoginViewController::initContentView() {
    // Behind everything, so a tap on the page outside the form lands on it.
    backgroundControl_ = kit::make<kit::Control>(view()->bounds());
    backgroundControl_->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    backgroundControl_->addTarget(sharedAs<OtherLoginViewController>(),
                                  &OtherLoginViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    view()->addSubview(backgroundControl_);

    initLoginForm();
    nameWindow->keyboardType = kit::KeyboardType::ASCIICapable;
    passWindow->keyboardType = kit::KeyboardType::ASCIICapable;
    // Only the name is offered again: with the password filled in too, anyone
    // holding the locked phone could log in as its owner with one tap.
    nameWindow->setText(AppDefaultUtil::sharedInstance()->getDefaultUserName().value_or(""));
}

void OtherLoginViewController::butClick(int tag) {
    if (tag == kTagClose) {
        if (forgetTag == kFromGuide) {
            dismissViewController(false, [] {});
        } else {
            leaveLoggedOut();
        }
    } else if (tag == kTagRegistration) {
        auto registration = kit::make<RegistrationViewController>();
        registration->isShowBackBtn = true;
        if (auto navigation = navigationController()) navigation->pushViewController(registration, true);
    }
}

void OtherLoginViewController::leaveLoggedOut() {
    // The form goes with the window's old root, neither popped nor dismissed:
    // its login under way goes too, or its answer would log the user in.
    if (requestClient) requestClient->cancel();
    // Closing must not pass the lock: whoever was logged in before stays out
    // until the gesture or the password is given, as after a log-out.
    setCurrentUser(nullptr);
    showMainContainer(*this);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("update");
    center.post("exitSuccess");
}

void OtherLoginViewController::loginChecksPassed() {
    nameWindow->resignFirstResponder();
    passWindow->resignFirstResponder();
}

void OtherLoginViewController::loginRefused(const std::string& message) {
    showErrorBanner(message);
}

std::shared_ptr<kit::ViewController> OtherLoginViewController::gestureSetup() const {
    return kit::make<OtherFristLockViewController>();
}

}  // namespace mw

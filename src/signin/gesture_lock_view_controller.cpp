/*
 * A lock screen with two uses, told apart by isModify. When set, a correct drawing leads on to the
 * gesture change and a back button is offered; otherwise it hides the pad, moves the avatar and
 * logs in, and the result comes back through loginSuccess or loginFailedInTransport. The drawing's
 * check and the login request are left to the base class, whose steps are overridden here.
 */
#include "signin/gesture_lock_view_controller.h"

#include "kit/foundation/notification_center.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/navigator.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "signin/change_gestures_password_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr const char* kBackTitle = "返回";
}  // namespace

GestureLockViewController::~GestureLockViewController() = default;

UnlockViewController::Layout GestureLockViewController::layout() const {
    const double screenWidth = mainScreenSize().width;
    return Layout{65, kit::Rect(0, 140, screenWidth, 30), 15, 170};
}

void GestureLockViewController::addControlsOverPad() {
    // An ordinary unlock gets no way back past the lock.
    if (!isModify) return;
    const double height = 17;
    auto back = kit::Button::withType(kit::ButtonType::Custom);
    // The width follows the measured title plus 15 points, so a longer title widens the button.
    back->setFrame(kit::Rect(
        15, 30, StringSize::widthWithFont(kBackTitle, kit::Font::systemFont(16), height) + 15, height));
    back->setTitle(kBackTitle, kit::ControlState::Normal);
    back->titleLabel()->setFont(kit::Font::boldSystemFont(16));
    back->setTitleColor(kBrandRed, kit::ControlState::Normal);
    back->setTitleColor(kit::Color::redColor(), kit::ControlState::Highlighted);
    back->setImage(kit::Image::named("nav_back"), kit::ControlState::Normal);
    back->setImageEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    back->setTitleEdgeInsets(kit::EdgeInsets{0, -5, 0, 0});
    back->addTarget(sharedAs<GestureLockViewController>(), &GestureLockViewController::butClick,
                    kit::ControlEvent::TouchUpInside);
    view()->addSubview(back);
}

void GestureLockViewController::viewWillAppear(bool animated) {
    UnlockViewController::viewWillAppear(animated);
    // The bar is hidden only while this screen shows; viewWillDisappear brings it back for the
    // next one, such as the gesture change, which has a title of its own.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void GestureLockViewController::viewWillDisappear(bool animated) {
    UnlockViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void GestureLockViewController::didDrawCorrectly() {
    if (isModify) {
        // The pad stays visible on this path, so it is still there when the user comes back.
        if (auto navigation = navigationController())
            navigation->pushViewController(kit::make<ChangeGesturesPasswordViewController>(), true);
        return;
    }
    hideView();
    moveAvatarThenLogin();
}

void GestureLockViewController::hideView() {
    nameLabel->hidden = true;
    lockView->hidden = true;
}

void GestureLockViewController::loginSuccess() {
    // The gesture is the owner's own: what the lock covered is theirs again.
    kit::ScreenLock::shared().releaseToOwner(*this);
    // Comes after the release, which needs this screen, because the new root may let go of it.
    showMainContainer(*this);
}

void GestureLockViewController::loginFailedInTransport() {
    showErrorBanner("网络异常");
    // A lost connection offers no second try here but goes straight to the other-account login.
    otherBtnClick();
}

void GestureLockViewController::otherBtnClick() {
    // Stops a login still under way before the base class moves on, so that its reply cannot open
    // the main container behind the other login.
    if (requestClient) requestClient->cancel();
    UnlockViewController::otherBtnClick();
}

void GestureLockViewController::didForgetLogin() {
    presentOtherLogin(kForgetTagForgotten, false, true);
    // Posted after the login has been presented, to whoever observes "update".
    kit::NotificationCenter::defaultCenter().post("update");
}

void GestureLockViewController::butClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw

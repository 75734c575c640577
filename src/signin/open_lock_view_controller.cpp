/*
 * Fills in the steps of the shared unlock screen for the lock shown on return from the background.
 * A correct drawing clears the page and starts the login; success releases the screen lock and
 * dismisses, and a transport failure leads to the same place as otherBtn.
 */
#include "signin/open_lock_view_controller.h"

#include "kit/foundation/notification_center.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "screen/main_screen.h"

namespace mw {

OpenLockViewController::~OpenLockViewController() = default;

void OpenLockViewController::viewDidLoad() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    UnlockViewController::viewDidLoad();
}

UnlockViewController::Layout OpenLockViewController::layout() const {
    const double screenWidth = mainScreenSize().width;
    // Centres the 200-wide rectangle: on a 320-wide screen it starts at 160 - 100 = 60 and ends at
    // 260.
    return Layout{45, kit::Rect(screenWidth / 2 - 100, 120, 200, 30), 14, 150};
}

void OpenLockViewController::didDrawWrongWithTriesLeft() {
    otherBtn->userInteractionEnabled = true;
}

void OpenLockViewController::didDrawCorrectly() {
    // Turned off first, so that a tap cannot open the other login while this one is under way.
    otherBtn->userInteractionEnabled = false;
    nameLabel->removeFromSuperview();
    lockView->removeFromSuperview();
    moveAvatarThenLogin();
}

void OpenLockViewController::loginSuccess() {
    // What the user was doing before the background shows again as it was,
    // and acts again: the lock is released before it goes.
    kit::ScreenLock::shared().releaseToOwner(*this);
    dismissViewController(true);
}

void OpenLockViewController::loginFailedInTransport() {
    // Called directly, so it works even though didDrawCorrectly has switched off touches on the
    // button.
    otherBtnClick();
}

void OpenLockViewController::didForgetLogin() {
    presentOtherLogin(kForgetTagForgotten, true, false);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("update");
    center.post("exitSuccess");
}

}  // namespace mw

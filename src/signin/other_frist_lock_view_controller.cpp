/*
 * Sets up the shared gesture setup for logins made from the guide or lock screens, entirely
 * through the Look passed to the base constructor; the class overrides no step itself.
 */
#include "signin/other_frist_lock_view_controller.h"

#include "screen/theme.h"

namespace mw {

namespace {
GestureSetupViewController::Look lockScreenLoginLook() {
    GestureSetupViewController::Look look;
    look.titleAtTop = true;
    look.titleFont = arialBold(18);
    look.titleColor = kTitleText;
    look.welcomeHeight = 30;
    look.welcomeFont = kit::Font::systemFont(16);
    look.messageOnTitleLine = false;
    look.messageColor = kTitleText;
    look.hint = "手势密码将在您开启程序时启动";
    look.hintHeight = 30;
    // This and the next switch change behaviour, not appearance, although they travel in the Look.
    look.forgetsOnAppear = true;
    look.announcesUpdate = true;
    return look;
}
}  // namespace

OtherFristLockViewController::OtherFristLockViewController()
    : GestureSetupViewController(lockScreenLoginLook()) {}

OtherFristLockViewController::~OtherFristLockViewController() = default;

}  // namespace mw

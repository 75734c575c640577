#include "signin/frist_gesture_lock_view_controller.h"

#include "screen/theme.h"

namespace mw {

namespace {
// The red of the title when the lock is set up after a password login.
const kit::Color kPasswordLoginTitleRed = kit::Color::rgb(233, 60, 73);

GestureSetupViewController::Look passwordLoginLook() {
    GestureSetupViewController::Look look;
    look.titleAtTop = false;
    look.titleFont = kit::Font::systemFont(15);
    look.titleColor = kPasswordLoginTitleRed;
    look.welcomeHeight = 20;
    look.welcomeFont = kit::Font::systemFont(15);
    look.messageOnTitleLine = true;
    look.messageColor = kBodyText;
    look.hint = "*手势密码在您每次打开程序时启用";
    look.hintHeight = 20;
    look.forgetsOnAppear = false;
    look.announcesUpdate = false;
    return look;
}
}  // namespace

FristGestureLockViewController::FristGestureLockViewController()
    : GestureSetupViewController(passwordLoginLook()) {}

FristGestureLockViewController::~FristGestureLockViewController() = default;

}  // namespace mw

#include "signin/other_frist_lock_view_controller.h"

namespace mw {

namespace {
GestureSetupViewController::Look lockScreenLoginLook() {
    GestureSetupViewController::Look look;
    look.titleAtTop = true;
    look.titleFont = kit::Font::named("Arial-BoldMT", 18);
    look.titleColor = kit::Color::rgb(50, 50, 50);
    look.welcomeHeight = 30;
    look.welcomeFont = kit::Font::systemFont(16);
    look.messageOnTitleLine = false;
    look.messageColor = kit::Color::rgb(50, 50, 50);
    look.hint = "手势密码将在您开启程序时启动";
    look.hintHeight = 30;
    look.forgetsOnAppear = true;
    look.announcesUpdate = true;
    return look;
}
}  // namespace

OtherFristLockViewController::OtherFristLockViewController()
    : GestureSetupViewController(lockScreenLoginLook()) {}

OtherFristLockViewController::~OtherFristLockViewController() = default;

}  // namespace mw

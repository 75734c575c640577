#include "security/set_safe_email_two_view_controller.h"

namespace mw {

SetSafeEmailTwoViewController::~SetSafeEmailTwoViewController() = default;

void SetSafeEmailTwoViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("安全邮箱设置");
}

}  // namespace mw

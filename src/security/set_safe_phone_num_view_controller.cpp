#include "security/set_safe_phone_num_view_controller.h"

namespace mw {

SetSafePhoneNumViewController::~SetSafePhoneNumViewController() = default;

void SetSafePhoneNumViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle("验证手机号");
}

}  // namespace mw

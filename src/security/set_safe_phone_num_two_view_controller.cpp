#include "security/set_safe_phone_num_two_view_controller.h"

namespace mw {

SetSafePhoneNumTwoViewController::~SetSafePhoneNumTwoViewController() = default;

void SetSafePhoneNumTwoViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle("安全手机设置");
}

}  // namespace mw

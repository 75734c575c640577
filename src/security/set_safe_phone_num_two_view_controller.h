#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// "安全手机设置", the entry of a new safe phone, opened once the safety
// answers were accepted. Its form comes with the safe-phone work; until then
// it only shows its title.
class SetSafePhoneNumTwoViewController : public kit::ViewController {
  public:
    ~SetSafePhoneNumTwoViewController() override;

    void viewDidLoad() override;
};

}  // namespace mw

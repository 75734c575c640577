#pragma once

#include "common/base_vc.h"

namespace mw {

// "验证手机号": proves the user holds the current safe phone before it is
// changed. Its form comes with the safe-phone work.
class SetSafePhoneNumViewController : public BaseVC {
  public:
    ~SetSafePhoneNumViewController() override;

    void viewDidLoad() override;
};

}  // namespace mw

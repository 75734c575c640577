#pragma once

#include "signin/gesture_setup_view_controller.h"

namespace mw {

// The gesture setup that follows a login made from the guide or the lock
// screens. It forgets a half-finished setup whenever it appears again, and
// announces the new login once more ("update") when the code is stored.
class OtherFristLockViewController : public GestureSetupViewController {
  public:
    OtherFristLockViewController();
    ~OtherFristLockViewController() override;
};

}  // namespace mw

#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The gesture setup that follows a login made from the guide or the lock screens.
class OtherFristLockViewController : public kit::ViewController {
  public:
    ~OtherFristLockViewController() override;
};

}  // namespace mw

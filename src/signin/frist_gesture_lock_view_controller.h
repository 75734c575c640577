#pragma once

#include "common/base_vc.h"

namespace mw {

// The gesture setup that follows every password login. So far only the
// screen a login continues to; the setup itself comes with the gesture lock.
class FristGestureLockViewController : public BaseVC {
  public:
    ~FristGestureLockViewController() override;
};

}  // namespace mw

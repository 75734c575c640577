#pragma once

#include "common/base_vc.h"

namespace mw {

// The gesture change reached from the security centre's check of the current gesture.
class ChangeGesturesPasswordViewController : public BaseVC {
  public:
    ~ChangeGesturesPasswordViewController() override;
};

}  // namespace mw

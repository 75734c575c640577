#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The gesture unlock the application starts on when a login and a gesture
// code are remembered. So far only what the start-up needs of it; the pad and
// the unlock come with the sign-in work.
class GestureLockViewController : public kit::ViewController {
  public:
    ~GestureLockViewController() override;
};

}  // namespace mw

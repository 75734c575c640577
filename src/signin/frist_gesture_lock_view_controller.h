#pragma once

#include "signin/gesture_setup_view_controller.h"

namespace mw {

// The gesture setup that follows every password login. The red title line
// makes way for the message line at the end of the first drawing; the login
// has already announced itself, so the setup posts nothing.
class FristGestureLockViewController : public GestureSetupViewController {
  public:
    FristGestureLockViewController();
    ~FristGestureLockViewController() override;
};

}  // namespace mw

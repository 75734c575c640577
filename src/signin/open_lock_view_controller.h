#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The gesture unlock put in front when the application goes to the
// background, so that it shows on return. So far only what the start-up needs
// of it; the pad and the unlock come with the sign-in work.
class OpenLockViewController : public kit::ViewController {
  public:
    ~OpenLockViewController() override;
};

}  // namespace mw

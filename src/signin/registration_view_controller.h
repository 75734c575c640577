#pragma once

#include "common/base_vc.h"

namespace mw {

// The sign-up screen. So far only what its openers set; the form comes with
// the registration work.
class RegistrationViewController : public BaseVC {
  public:
    ~RegistrationViewController() override;

    // Set by the opener: its back button pops the screen.
    bool isShowBackBtn = false;
};

}  // namespace mw

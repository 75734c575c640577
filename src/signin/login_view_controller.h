#pragma once

#include "common/base_vc.h"

namespace mw {

// The password login screen. So far only what its openers set; the screen
// itself is built with the sign-in subsystem.
class LoginViewController : public BaseVC {
  public:
    LoginViewController() = default;
    ~LoginViewController() override;

    // Set by openers that must not offer a way back (the tab roots' account
    // button, log-out).
    bool isHideLeftBtn = false;
};

}  // namespace mw

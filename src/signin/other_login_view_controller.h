#pragma once

#include "common/base_vc.h"

namespace mw {

// The password login of the guide and the lock screens.
class OtherLoginViewController : public BaseVC {
  public:
    ~OtherLoginViewController() override;

    // What closing the screen does: 0 dismisses it, any other value installs
    // a new main container (set by the opener).
    int forgetTag = 0;
};

}  // namespace mw

#pragma once

#include "common/base_vc.h"

namespace mw {

// The first step of recovering a forgotten login password. So far only the
// screen the login screens open; the phone check comes with the recovery work.
class RetrievePasswordViewController : public BaseVC {
  public:
    ~RetrievePasswordViewController() override;
};

}  // namespace mw

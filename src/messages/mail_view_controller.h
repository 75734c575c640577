#pragma once

#include "common/base_vc.h"

namespace mw {

// The in-site mail hub. Its boxes and letters come with the in-site message
// work; for now it only knows its way back.
class MailViewController : public BaseVC {
  public:
    ~MailViewController() override;

    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

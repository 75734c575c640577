#pragma once

#include "common/base_vc.h"

namespace mw {

// The system-message list, opened from the side menu as the container's
// content. The list and its edit mode come with the in-site message work.
class SystemMessageViewController : public BaseVC {
  public:
    ~SystemMessageViewController() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

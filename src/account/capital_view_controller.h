#pragma once

#include "common/base_vc.h"

namespace mw {

// The account overview, opened from the side menu as the container's content. Its figures and actions come
// with the account-centre work.
class CapitalViewController : public BaseVC {
  public:
    ~CapitalViewController() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

#pragma once

#include "common/base_vc.h"

namespace mw {

// The personal profile, opened from the side menu's avatar as the container's content. Its form comes with
// the account-centre work.
class AccountInfoViewController : public BaseVC {
  public:
    ~AccountInfoViewController() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

#pragma once

#include "common/base_vc.h"

namespace mw {

// My investments, opened from the side menu as the container's content. Its lists come with the
// account-centre work.
class BillManageViewController : public BaseVC {
  public:
    ~BillManageViewController() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

#pragma once

#include <cstdint>

#include "common/base_vc.h"

namespace mw {

// The bank-card list, opened from the side menu as the container's content or
// pushed from the profile. The card itself comes with the funds work.
class BankCardManageViewController : public BaseVC {
  public:
    ~BankCardManageViewController() override;

    void viewDidLoad() override;
    // Back by backTypeNum.
    void backToSuperView() override;

    // 0: opened from the side menu, so back opens the menu over the tabs;
    // anything else: back pops.
    std::int64_t backTypeNum = 0;
};

}  // namespace mw

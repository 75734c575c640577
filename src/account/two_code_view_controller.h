#pragma once

#include <cstdint>

#include "common/base_vc.h"

namespace mw {

// The referral page, opened from the side menu as the container's content or
// pushed from the profile. Its code and statistics come with the
// account-centre work.
class TwoCodeViewController : public BaseVC {
  public:
    ~TwoCodeViewController() override;

    void viewDidLoad() override;
    // Back by backTypeNum.
    void backToSuperView() override;

    // 0: opened from the side menu, so back opens the menu over the tabs;
    // anything else: back pops.
    std::int64_t backTypeNum = 0;
};

}  // namespace mw

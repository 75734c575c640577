#pragma once

#include <cstdint>

#include "common/base_vc.h"

namespace mw {

// The security centre, opened from the side menu as the container's content,
// pushed, or presented. Its rows come with the security work.
class AccuontSafeViewController : public BaseVC {
  public:
    ~AccuontSafeViewController() override;

    void viewDidLoad() override;
    // Back by backTypeNum.
    void backToSuperView() override;

    // 0: opened from the side menu, so back opens the menu over the tabs;
    // 1: back pops; anything else: back dismisses the screen.
    std::int64_t backTypeNum = 0;
};

}  // namespace mw

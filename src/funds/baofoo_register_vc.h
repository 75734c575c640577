#pragma once

#include "common/base_vc.h"

namespace mw {

// The escrow account, opened from the side menu as the container's content. Registration and binding come
// with the funds work.
class BaofooRegisterVC : public BaseVC {
  public:
    ~BaofooRegisterVC() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

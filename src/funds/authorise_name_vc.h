#pragma once

#include "common/base_vc.h"

namespace mw {

// Real-name authentication, opened from the side menu as the container's content. Its form comes with the
// funds work.
class AuthoriseNameVC : public BaseVC {
  public:
    ~AuthoriseNameVC() override;

    void viewDidLoad() override;
    // Back: the side menu opens over the tabs again.
    void backToSuperView() override;
};

}  // namespace mw

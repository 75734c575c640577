#pragma once

#include "common/base_vc.h"

namespace mw {

// One system message, addressed by its position in the system box. The
// stepping and deleting come with the detail's own work.
class SMDetailViewController : public BaseVC {
  public:
    ~SMDetailViewController() override;

    void viewDidLoad() override;

    // The message's position in the system box, from 1.
    int index = 0;
};

}  // namespace mw

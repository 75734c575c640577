#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The over-limit credit application. So far only what the credit level page
// needs to open it.
class ApplyOverBorrowViewController : public kit::ViewController {
  public:
    ~ApplyOverBorrowViewController() override;
};

}  // namespace mw

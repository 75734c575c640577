#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The borrower's over-limit credit applications.
class ApplyRecordViewController : public kit::ViewController {
  public:
    ~ApplyRecordViewController() override;
};

}  // namespace mw

#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The second step of deal-password recovery (the safety answers). Opened with plain construction and pushed.
class FindDealPasswordTwoViewController : public kit::ViewController {
  public:
    ~FindDealPasswordTwoViewController() override;
};

}  // namespace mw

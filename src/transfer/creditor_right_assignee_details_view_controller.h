#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// "债权受让详情": the creditor right the user bids on, by its sign id.
class CreditorRightAssigneeDetailsViewController : public kit::ViewController {
  public:
    ~CreditorRightAssigneeDetailsViewController() override;

    // The user's part in the transfer, set by the opener before the push.
    std::string signId;
};

}  // namespace mw

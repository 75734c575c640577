#pragma once

#include <string>

#include "transfer/outcome_notice_view_controller.h"

namespace mw {

// An assignment that failed: the transfer's time ran out before it was sold to the user.
class AssigneeDebtFailureViewController : public OutcomeNoticeViewController {
  public:
    AssigneeDebtFailureViewController();
    ~AssigneeDebtFailureViewController() override;

    const std::string& handedOn() const override { return signId; }

    // The user's part in the transfer, set by the opener; handed to the assignee-side details.
    std::string signId;
};

}  // namespace mw

#pragma once

#include <string>

#include "transfer/deal_outcome_view_controller.h"

namespace mw {

// A creditor right the user acquired: from whom, when and for what
// (operation 54 by the user's part in the transfer).
class AssigneeSuccessedViewController : public DealOutcomeViewController {
  public:
    AssigneeSuccessedViewController();
    ~AssigneeSuccessedViewController() override;

    const std::string& handedOn() const override { return signId; }

    // The user's part in the transfer, set by the opener; sent and handed to
    // the assignee-side details.
    std::string signId;
};

}  // namespace mw

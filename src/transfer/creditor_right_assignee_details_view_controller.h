#pragma once

#include <string>

#include "transfer/creditor_right_details_view_controller.h"

namespace mw {

// "债权受让详情": the assignee's view of a right the user bids on or is
// offered (operation 56 by the assignment's sign id), naming the transferor.
class CreditorRightAssigneeDetailsViewController : public CreditorRightDetailsViewController {
  public:
    static const Side& assigneeSide();

    // Input, set by the opener before the push.
    std::string signId;

    const Side& side() const override { return assigneeSide(); }
    std::string identifier() const override { return signId; }
};

}  // namespace mw

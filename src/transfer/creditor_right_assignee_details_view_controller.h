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
#include "kit/ui/view_controller.h"

namespace mw {

// The details of a creditor right the user takes over.
// "债权受让详情": the creditor right the user bids on, by its sign id.
class CreditorRightAssigneeDetailsViewController : public kit::ViewController {
  public:
    ~CreditorRightAssigneeDetailsViewController() override;

    // The user's part in the transfer, set by the opener.
    // The user's part in the transfer, set by the opener before the push.
    std::string signId;
};

}  // namespace mw

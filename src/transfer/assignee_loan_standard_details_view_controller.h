#pragma once

#include <string>

#include "transfer/loan_standard_details_view_controller.h"

namespace mw {

// "受让的借款标详情": the loan behind a right the user bids on or is offered
// (operation 57 by the assignment's sign id).
class AssigneeLoanStandardDetailsViewController : public LoanStandardDetailsViewController {
  public:
    static const Side& assigneeSide();

    // Input, set by the opener before the push.
    std::string signId;

    const Side& side() const override { return assigneeSide(); }
    std::string identifier() const override { return signId; }
};

}  // namespace mw

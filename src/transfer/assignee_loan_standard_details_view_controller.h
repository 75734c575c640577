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
#include "kit/ui/view_controller.h"

namespace mw {

// The loan behind a creditor right the user takes over.
// "受让的借款标详情": the loan behind the creditor right the user bids on, by
// its sign id.
class AssigneeLoanStandardDetailsViewController : public kit::ViewController {
  public:
    ~AssigneeLoanStandardDetailsViewController() override;

    // The user's part in the transfer, set by the opener.
    // The user's part in the transfer, set by the opener before the push.
    std::string signId;
};

}  // namespace mw

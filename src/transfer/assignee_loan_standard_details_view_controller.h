#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// "受让的借款标详情": the loan behind the creditor right the user bids on, by
// its sign id.
class AssigneeLoanStandardDetailsViewController : public kit::ViewController {
  public:
    ~AssigneeLoanStandardDetailsViewController() override;

    // The user's part in the transfer, set by the opener before the push.
    std::string signId;
};

}  // namespace mw

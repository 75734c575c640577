#pragma once

#include <string>

#include "transfer/deal_outcome_view_controller.h"

namespace mw {

// A creditor right the user transferred: who took it, when and for what
// (operation 46 by the transfer's sign).
class TranferSuccessedViewController : public DealOutcomeViewController {
  public:
    TranferSuccessedViewController();
    ~TranferSuccessedViewController() override;

    const std::string& handedOn() const override { return sign; }

    // The transfer, set by the opener; sent and handed to the transfer-side details.
    std::string sign;
};

}  // namespace mw

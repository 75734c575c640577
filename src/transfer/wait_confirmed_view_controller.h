#pragma once

#include <string>

#include "transfer/outcome_notice_view_controller.h"

namespace mw {

// A transfer awaiting confirmation.
class WaitConfirmedViewController : public OutcomeNoticeViewController {
  public:
    WaitConfirmedViewController();
    ~WaitConfirmedViewController() override;

    const std::string& handedOn() const override { return sign; }

    // The transfer, set by the opener; handed to the transfer-side details.
    std::string sign;
};

}  // namespace mw

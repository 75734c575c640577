#pragma once

#include <string>

#include "transfer/outcome_notice_view_controller.h"

namespace mw {

// A transfer the platform is still auditing.
class AuditingDebtViewController : public OutcomeNoticeViewController {
  public:
    AuditingDebtViewController();
    ~AuditingDebtViewController() override;

    const std::string& handedOn() const override { return sign; }

    // The transfer, set by the opener; handed to the transfer-side details.
    std::string sign;
};

}  // namespace mw

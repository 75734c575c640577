#pragma once

#include "common/base_vc.h"

namespace mw {

// The lender's bills. Opened with nothing set; the list comes with the
// account-centre work.
class FinancialBillsViewController : public BaseVC {
  public:
    ~FinancialBillsViewController() override;
};

}  // namespace mw

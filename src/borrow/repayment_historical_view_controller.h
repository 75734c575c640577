#pragma once

#include <vector>

#include "borrow/history_repayment.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The periods of the loan behind a bill, as the bill detail loaded them. So
// far only what the bill detail sets; the page comes with the bill pages.
class RepaymentHistoricalViewController : public kit::ViewController {
  public:
    ~RepaymentHistoricalViewController() override;

    std::vector<HistoryRepayment> historyArrays;
};

}  // namespace mw

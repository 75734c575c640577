#pragma once

#include "transfer/debt_list_view_controller.h"

namespace mw {

// The "受让债权" tab: the rights the user bids on, bought or was offered
// (operation 53, dated by "transaction_time", with the assignment's
// "signId"). "transferRefresh" starts the pull-down, which reloads once the
// list shows. A row opens the failure page, the auction the user takes part
// in, the success page, the directed offer or its confirmation.
class AssigneeDebtViewController : public DebtListViewController {
  public:
    static constexpr const char* kOperation = "53";

    AssigneeDebtViewController();
    ~AssigneeDebtViewController() override;
};

}  // namespace mw

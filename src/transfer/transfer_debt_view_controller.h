#pragma once

#include "transfer/debt_list_view_controller.h"

namespace mw {

// The "转让债权" tab: the transfers the user put up (operation 45, dated by
// "end_time"), reloaded on "markupSuccess". A row opens the audit notice,
// the live auction, the confirmation notice, or the success, not-passed or
// failure page, each given the transfer's sign.
class TransferDebtViewController : public DebtListViewController {
  public:
    static constexpr const char* kOperation = "45";
    static constexpr const char* kTitle = "转让债权管理";

    TransferDebtViewController();
    ~TransferDebtViewController() override;

    void viewDidLoad() override;
    // Its own title and back item, which show only when it is not a tab.
    void initNavigationBar();
    void backClick();
};

}  // namespace mw

#pragma once

#include <memory>
#include <utility>

#include "screen/two_tab_container_controller.h"
#include "transfer/assignee_debt_view_controller.h"
#include "transfer/transfer_debt_view_controller.h"

namespace mw {

// The user's creditor rights, titled "债权": two tabs over two child lists,
// the transfers the user put up (shown first) and the rights the user bids
// on. Both lists are made, and so load, at once, and live as long as the
// container: a tab switch cross-fades them and the list left keeps its rows
// and page; the shown tab's button does nothing.
//
// Back opens the side menu over the tabs when a side menu holds the
// container; presented in a navigation container of its own (as the
// account-centre shortcut opens it), back dismisses it.
class DebtManagementViewController : public TwoTabContainerController {
  public:
    static constexpr const char* kTitle = "债权";
    static constexpr const char* kTransfersTitle = "转让债权";
    static constexpr const char* kAssignmentsTitle = "受让债权";
    static constexpr int kTransfersTag = kFirstTag;
    static constexpr int kAssignmentsTag = kSecondTag;

    DebtManagementViewController();
    ~DebtManagementViewController() override;

    void backClick() override;

    std::shared_ptr<TransferDebtViewController> transferDebtView;
    std::shared_ptr<AssigneeDebtViewController> assigneeDebtView;

  protected:
    std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>> makeChildren()
        override;
};

}  // namespace mw

/*
 * Supplies a two-tab container with its titles and its two child lists; makeChildren keeps each
 * list in a member and returns the pair in tab order, transfers first, and backClick leaves the
 * way back to MenuContent.
 */
#include "transfer/debt_management_view_controller.h"

#include "screen/menu_content.h"

namespace mw {

DebtManagementViewController::DebtManagementViewController()
    : TwoTabContainerController(
          Look{kTitle, kTransfersTitle, kAssignmentsTitle, "", kit::ControlEvent::TouchUpInside}) {}

DebtManagementViewController::~DebtManagementViewController() = default;

std::pair<std::shared_ptr<kit::ViewController>, std::shared_ptr<kit::ViewController>>
DebtManagementViewController::makeChildren() {
    transferDebtView = kit::make<TransferDebtViewController>();
    assigneeDebtView = kit::make<AssigneeDebtViewController>();
    return {transferDebtView, assigneeDebtView};
}

void DebtManagementViewController::backClick() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw

/*
 * Gives the shared outcome notice its assignee side, its picture and the two lines saying that the
 * assignment failed.
 */
#include "transfer/assignee_debt_failure_view_controller.h"

namespace mw {

AssigneeDebtFailureViewController::AssigneeDebtFailureViewController()
    : OutcomeNoticeViewController(
          Side::Assignee, {"finance_failure", {"此债权受让时间已过,仍未转让成功,", "因此该债权受让失败。"}}) {
}

AssigneeDebtFailureViewController::~AssigneeDebtFailureViewController() = default;

}  // namespace mw

/*
 * Supplies the outcome notice for a transfer under audit: one picture, one line of text.
 */
#include "transfer/auditing_debt_view_controller.h"

namespace mw {

AuditingDebtViewController::AuditingDebtViewController()
    : OutcomeNoticeViewController(Side::Transfer, {"finance_audit", {"此债权正在审核中,请耐心等候。"}}) {}

AuditingDebtViewController::~AuditingDebtViewController() = default;

}  // namespace mw

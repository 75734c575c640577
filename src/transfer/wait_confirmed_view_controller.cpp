/*
 * Passes the base notice page its transfer side and the one line it shows.
 */
#include "transfer/wait_confirmed_view_controller.h"

namespace mw {

WaitConfirmedViewController::WaitConfirmedViewController()
    : OutcomeNoticeViewController(Side::Transfer, {"finance_audit", {"此债权正在确认中,请耐心等候。"}}) {}

WaitConfirmedViewController::~WaitConfirmedViewController() = default;

}  // namespace mw

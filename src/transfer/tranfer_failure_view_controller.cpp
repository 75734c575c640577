/*
 * Fills in a transfer-side outcome notice through the base constructor: one name and two lines of
 * text.
 */
#include "transfer/tranfer_failure_view_controller.h"

namespace mw {

TranferFailureViewController::TranferFailureViewController()
    : OutcomeNoticeViewController(
          Side::Transfer, {"finance_failure", {"此债权转让时间已过,仍未竞拍成功,", "因此该债权转让失败。"}}) {
}

TranferFailureViewController::~TranferFailureViewController() = default;

}  // namespace mw

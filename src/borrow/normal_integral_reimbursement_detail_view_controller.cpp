/*
 * Gives the list page its out-of-line destructor; its behaviour comes from IntegralRecordList.
 */
#include "borrow/normal_integral_reimbursement_detail_view_controller.h"

namespace mw {

NormalIntegralReimbursementDetailViewController::~NormalIntegralReimbursementDetailViewController() = default;

}  // namespace mw

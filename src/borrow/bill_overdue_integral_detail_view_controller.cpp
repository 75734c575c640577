/*
 * Holds the out-of-line destructor of the list screen.
 */
#include "borrow/bill_overdue_integral_detail_view_controller.h"

namespace mw {

BillOverdueIntegralDetailViewController::~BillOverdueIntegralDetailViewController() = default;

}  // namespace mw

/*
 * Defines only the destructor; the list's behaviour comes from IntegralRecordList.
 */
#include "borrow/successful_borrowing_integral_detail_view_controller.h"

namespace mw {

SuccessfulBorrowingIntegralDetailViewController::~SuccessfulBorrowingIntegralDetailViewController() = default;

}  // namespace mw

#include "borrow/borrowing_bill_detail_view_controller.h"

namespace mw {

BorrowingBillDetailViewController::~BorrowingBillDetailViewController() = default;

}  // namespace mw

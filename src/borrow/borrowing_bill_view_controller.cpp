#include "borrow/borrowing_bill_view_controller.h"

namespace mw {

BorrowingBillViewController::~BorrowingBillViewController() = default;

}  // namespace mw

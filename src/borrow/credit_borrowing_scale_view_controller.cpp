#include "borrow/credit_borrowing_scale_view_controller.h"

namespace mw {

CreditBorrowingScaleViewController::~CreditBorrowingScaleViewController() = default;

}  // namespace mw

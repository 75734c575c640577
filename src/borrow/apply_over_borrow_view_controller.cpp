#include "borrow/apply_over_borrow_view_controller.h"

namespace mw {

ApplyOverBorrowViewController::~ApplyOverBorrowViewController() = default;

}  // namespace mw

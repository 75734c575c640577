#include "invest/borrowing_details_view_controller.h"

namespace mw {

BorrowingDetailsViewController::~BorrowingDetailsViewController() = default;

}  // namespace mw

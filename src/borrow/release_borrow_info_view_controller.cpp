#include "borrow/release_borrow_info_view_controller.h"

namespace mw {

ReleaseBorrowInfoViewController::~ReleaseBorrowInfoViewController() = default;

}  // namespace mw

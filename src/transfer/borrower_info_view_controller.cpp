#include "transfer/borrower_info_view_controller.h"

namespace mw {

BorrowerInfoViewController::~BorrowerInfoViewController() = default;

}  // namespace mw

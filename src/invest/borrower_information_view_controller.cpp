#include "invest/borrower_information_view_controller.h"

namespace mw {

BorrowerInformationViewController::~BorrowerInformationViewController() = default;

}  // namespace mw

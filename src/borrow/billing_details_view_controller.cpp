#include "borrow/billing_details_view_controller.h"

namespace mw {

BillingDetailsViewController::~BillingDetailsViewController() = default;

}  // namespace mw

#include "transfer/creditor_right_transfer_details_view_controller.h"

namespace mw {

CreditorRightTransferDetailsViewController::~CreditorRightTransferDetailsViewController() = default;

}  // namespace mw

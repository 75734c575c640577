#include "transfer/finance_transfer_view_controller.h"

namespace mw {

FinanceTransferViewController::~FinanceTransferViewController() = default;

}  // namespace mw

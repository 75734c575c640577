#include "transfer/tranfering_debt_view_controller.h"

namespace mw {

TranferingDebtViewController::~TranferingDebtViewController() = default;

}  // namespace mw

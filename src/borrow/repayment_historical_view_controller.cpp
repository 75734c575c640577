#include "borrow/repayment_historical_view_controller.h"

namespace mw {

RepaymentHistoricalViewController::~RepaymentHistoricalViewController() = default;

}  // namespace mw

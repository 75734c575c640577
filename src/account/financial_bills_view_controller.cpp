#include "account/financial_bills_view_controller.h"

namespace mw {

FinancialBillsViewController::~FinancialBillsViewController() = default;

}  // namespace mw

#include "home/investment_view_controller.h"

namespace mw {

InvestmentViewController::~InvestmentViewController() = default;

}  // namespace mw

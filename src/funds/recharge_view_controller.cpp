#include "funds/recharge_view_controller.h"

namespace mw {

RechargeViewController::~RechargeViewController() = default;

}  // namespace mw

#include "calculator/repaymentcalculator_mode.h"

#include "kit/foundation/format.h"

namespace mw {

std::shared_ptr<RepaymentcalculatorMode> RepaymentcalculatorMode::fromEntry(const kit::Value& entry) {
    auto period = std::make_shared<RepaymentcalculatorMode>();
    period->monPay = kit::format("%.2f", kit::doubleValue(entry["monPay"]));
    period->stillPay = kit::format("%.2f", kit::doubleValue(entry["stillPay"]));
    return period;
}

}  // namespace mw

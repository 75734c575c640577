/*
 * Turns one schedule entry into display text.
 */
#include "calculator/repaymentcalculator_mode.h"

#include "kit/foundation/format.h"
#include "net/reply.h"

namespace mw {

std::shared_ptr<RepaymentcalculatorMode> RepaymentcalculatorMode::fromEntry(const kit::Value& entry) {
    auto period = std::make_shared<RepaymentcalculatorMode>();
    // An amount of 1234.5 becomes "1234.50". num is not set here and stays empty until the caller
    // fills it.
    period->monPay = kit::format("%.2f", replyDouble(entry["monPay"]));
    period->stillPay = kit::format("%.2f", replyDouble(entry["stillPay"]));
    return period;
}

}  // namespace mw

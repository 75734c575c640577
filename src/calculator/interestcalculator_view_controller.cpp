#include "calculator/interestcalculator_view_controller.h"

#include "kit/foundation/format.h"

namespace mw {

InterestcalculatorViewController::~InterestcalculatorViewController() = default;

std::shared_ptr<InterestcalculatorViewController> InterestcalculatorViewController::presetFor(
    const Investment& bid) {
    auto calculator = kit::make<InterestcalculatorViewController>();
    calculator->hidesBottomBarWhenPushed = true;
    calculator->status = 1;
    calculator->bidAmout = kit::format("%.0f", bid.amount);
    calculator->apr = kit::format("%.0f", bid.rate);
    calculator->deadLine = bid.time;
    calculator->repayType = static_cast<std::uint64_t>(bid.repayType);
    calculator->bonus = bid.bonus;
    calculator->deadType = bid.deadType;
    calculator->awardScale = bid.awardScale;
    calculator->deadperiodUnit = bid.deadperiodUnit;
    return calculator;
}

}  // namespace mw

#include "borrow/bid_period.h"

namespace mw {

BidPeriod BidPeriod::fromRow(const kit::Value& row) {
    BidPeriod result;
    result.periodUnit = kit::integerValue(row["period_unit"]);
    result.period = kit::integerValue(row["period"]);
    if (result.periodUnit == -1) result.period *= 12;
    return result;
}

}  // namespace mw

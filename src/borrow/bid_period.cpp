#include "borrow/bid_period.h"

#include "net/reply.h"

namespace mw {

BidPeriod BidPeriod::fromRow(const kit::Value& row) {
    BidPeriod result;
    result.periodUnit = replyInteger(row["period_unit"]);
    result.period = replyInteger(row["period"]);
    // A reply number's range keeps the months of any period within 64 bits.
    if (result.periodUnit == -1) result.period *= 12;
    return result;
}

}  // namespace mw

#include "borrow/successfully.h"

#include "borrow/bid_period.h"
#include "common/image_address.h"
#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

Successfully Successfully::fromBidListRow(const kit::Value& row) {
    Successfully bid;
    bid.title = displayText(row["title"]);
    bid.successfullyId = kit::integerValue(row["id"]);
    bid.smallImageFilename = imageAddress(row["small_image_filename"]);
    bid.amount = kit::doubleValue(row["amount"]);
    const BidPeriod period = BidPeriod::fromRow(row);
    bid.periodUnit = period.periodUnit;
    bid.period = period.period;
    bid.lastRepayTime = serverTimeText(row["last_repay_time"], "yyyy-MM-dd");
    bid.apr = kit::doubleValue(row["apr"]);
    bid.status = kit::integerValue(row["status"]);
    return bid;
}

}  // namespace mw

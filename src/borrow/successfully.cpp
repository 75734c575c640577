/*
 * Turns one bid row into a typed record through the shared reply readers.
 */
#include "borrow/successfully.h"

#include "borrow/bid_period.h"
#include "common/server_time_text.h"
#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

Successfully Successfully::fromBidListRow(const kit::Value& row) {
    Successfully bid;
    bid.title = displayText(row["title"]);
    bid.successfullyId = replyInteger(row["id"]);
    bid.smallImageFilename = imageAddress(row["small_image_filename"]);
    bid.amount = replyDouble(row["amount"]);
    // Length and unit come from the same BidPeriod because the length means nothing alone: 12 is
    // twelve months with unit 0 but twelve days with unit 1.
    const BidPeriod period = BidPeriod::fromRow(row);
    bid.periodUnit = period.periodUnit;
    bid.period = period.period;
    bid.lastRepayTime = serverTimeText(row["last_repay_time"], "yyyy-MM-dd");
    bid.apr = replyDouble(row["apr"]);
    bid.status = replyInteger(row["status"]);
    return bid;
}

}  // namespace mw

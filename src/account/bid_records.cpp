/*
 * Maps one tender row to display texts, keeping only the state as a number.
 */
#include "account/bid_records.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

BidRecords BidRecords::fromRecord(const kit::Value& record) {
    BidRecords bid;
    bid.investAmount = displayText(record["invest_amount"]);
    // The year is dropped, so tenders a year apart can read alike.
    bid.time = serverTimeText(record["time"], "MM-dd");
    bid.status = replyInt(record["transfer_status"]);
    bid.bidId = displayText(record["bid_id"]);
    bid.titleName = displayText(record["title"]);
    return bid;
}

}  // namespace mw

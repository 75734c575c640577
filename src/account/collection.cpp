/*
 * Turns one row of the collection reply into a Collection, reading each key through the tolerant
 * readers so that a bad value does not stop the row.
 */
#include "account/collection.h"

#include "net/reply.h"

namespace mw {

Collection Collection::fromRecord(const kit::Value& record) {
    Collection collection;
    collection.title = displayText(record["title"]);
    collection.transferStatus = replyInt(record["transfer_status"]);
    collection.receivingAmount = replyDouble(record["receiving_amount"]);
    collection.hasReceivedAmount = replyDouble(record["has_received_amount"]);
    // Derived, not read, so both amounts must be set first: 1200 less 300 gives 900, and a row
    // without a received amount keeps the full sum.
    collection.bidAmount = collection.receivingAmount - collection.hasReceivedAmount;
    collection.hasPaybackPeriod = displayText(record["has_payback_period"]);
    collection.overduePaybackPeriod = displayText(record["overdue_payback_period"]);
    collection.bidId = replyInt(record["bid_id"]);
    collection.investId = replyInt(record["id"]);
    collection.name = displayText(record["name"]);
    collection.periodUnit = replyInt(record["period_unit"]);
    collection.isSecBid = kit::boolValue(record["is_sec_bid"]);
    collection.period = replyInt(record["period"]);
    return collection;
}

}  // namespace mw

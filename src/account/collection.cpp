#include "account/collection.h"

#include "net/reply.h"

namespace mw {

Collection Collection::fromRecord(const kit::Value& record) {
    Collection collection;
    collection.title = displayText(record["title"]);
    collection.transferStatus = kit::intValue(record["transfer_status"]);
    collection.receivingAmount = kit::doubleValue(record["receiving_amount"]);
    collection.hasReceivedAmount = kit::doubleValue(record["has_received_amount"]);
    collection.bidAmount = collection.receivingAmount - collection.hasReceivedAmount;
    collection.hasPaybackPeriod = displayText(record["has_payback_period"]);
    collection.overduePaybackPeriod = displayText(record["overdue_payback_period"]);
    collection.bidId = kit::intValue(record["bid_id"]);
    collection.investId = kit::intValue(record["id"]);
    collection.name = displayText(record["name"]);
    collection.periodUnit = kit::intValue(record["period_unit"]);
    collection.isSecBid = kit::boolValue(record["is_sec_bid"]);
    collection.period = kit::intValue(record["period"]);
    return collection;
}

}  // namespace mw

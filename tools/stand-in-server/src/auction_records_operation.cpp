/*
 * Looks the transfer up in the account's auctions, where accepted bids are recorded, and answers
 * its bid rows; an unknown creditor right gets a successful reply with an empty list, not a
 * refusal.
 */
#include "auction_records_operation.h"

#include "service_reply.h"

namespace standin {

void AuctionRecordsOperation::install(OperationRegistry& operations) {
    operations.add(kCode, AuctionRecordsOperation());
}

nlohmann::json AuctionRecordsOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const TransferAuctions& transfers = account.transferAuctions();
    const TransferAuctions::Auction* auction = transfers.find(query.value("creditorId"));
    return ServiceReply::success(
        {{"list", auction == nullptr ? nlohmann::json::array() : transfers.bidRows(*auction)}});
}

}  // namespace standin

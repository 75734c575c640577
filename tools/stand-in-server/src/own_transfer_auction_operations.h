#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "creditor_right_book.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The auction of one of the demo lender's own transfers, over the book of its
// creditor rights (data/45.json's "transfers"; the requests name no user, so
// only the book's transfers, all the demo lender's, can be read or closed):
// - 47, the auction of transfer "sign": "bidRemainTime", the end as
//   "yyyy-MM-dd HH:mm:ss.0" (GMT+0800) the row's "auctionEndsInSeconds" after
//   the request (null for a row without one), and "hightestBid" as the row
//   holds it ("0.00" without one).
// - 158, closing the deal on transfer "sign" at its highest bid. Refused for a
//   transfer the book lacks, one not in auction (status 1 or 2, not directed)
//   or one nobody bid on (a highest bid under 1 yuan). Closed, the transfer
//   waits for confirmation (status 4), and so does the demo lender's
//   assignment on it, if the book has one (status 3); the next 45 shows it.
class OwnTransferAuctionOperations {
  public:
    static constexpr const char* kAuction = "47";
    static constexpr const char* kClose = "158";
    // The statuses a closed deal leaves.
    static constexpr int kTransferAwaitingConfirmation = 4;
    static constexpr int kAssignmentAwaitingConfirmation = 3;

    explicit OwnTransferAuctionOperations(std::shared_ptr<CreditorRightBook> book) : book_(std::move(book)) {}

    // Registers 47 and 158 over `book`.
    static void install(OperationRegistry& operations, std::shared_ptr<CreditorRightBook> book);

    nlohmann::json auction(const ServiceQuery& query, std::chrono::system_clock::time_point now) const;
    nlohmann::json close(const ServiceQuery& query) const;

  private:
    std::shared_ptr<CreditorRightBook> book_;
};

}  // namespace standin

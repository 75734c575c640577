#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// Bidding on a creditor-right transfer, for the demo lender ("id") only:
// - 33, the auction information of transfer "creditorId": the live usable
//   balance ("availableBalance", two-decimal text), "principal",
//   "auctionBasePrice", "payPassword" ("1": the demo lender has a deal
//   password), the transfer's "isDealPassword" and "title", and its
//   borrower's masked "Name" and "creditRating".
// - 34, a bid of "amount" yuan (at most two decimals) on it with "dealPwd"
//   (the deal password through the wire cipher, looked at only when the
//   transfer asks for it). Checked in this order: the transfer is on sale, the
//   amount is a number from the base price to the principal, the password,
//   the balance ("可用余额不足…"). Accepted, the money leaves the usable
//   balance (operations 33 and 164 show it) and the bid goes into the
//   account's TransferAuctions.
// The transfers and their auctions live in DemoAccount::transferAuctions().
class AuctionOperations {
  public:
    static constexpr const char* kInformation = "33";
    static constexpr const char* kBid = "34";

    explicit AuctionOperations(std::string demoUserId) : demoUserId_(std::move(demoUserId)) {}

    // Registers 33 and 34; the deal password is the demo account's.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json information(const ServiceQuery& query, const DemoAccount& account) const;
    nlohmann::json bid(const ServiceQuery& query, DemoAccount& account,
                       std::chrono::system_clock::time_point now) const;

  private:
    bool isDemoUser(const ServiceQuery& query) const;

    std::string demoUserId_;
};

}  // namespace standin

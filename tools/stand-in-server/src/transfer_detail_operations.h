#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "collected_transfer_operations.h"
#include "operation_registry.h"
#include "service_query.h"
#include "transfer_auctions.h"

namespace standin {

// A creditor-right transfer's detail and what its page changes, over the
// account's TransferAuctions (the seller, the borrower behind the transfer,
// the live highest bid):
//
//   31:  "id" (the transfer): the detail, "remainTime" the auction's end as
//        text. With "userId", "attentionId" while that user follows the
//        seller and "attentionDebtId" while the transfer is in the user's
//        favourites; neither member is sent otherwise.
//   71:  with "debtUserIdSign" (a seller) and "id" (the user): follows the
//        seller, answers the new record's "attentionId". Without a seller the
//        bid detail's follow answers.
//   150: "attentionId" of a seller's follow removes it; any other id goes to
//        the bid detail's unfollow.
//   73:  "sign" (a transfer's signed id), "id" (the demo lender): keeps the
//        transfer in the favourites of 65/154, answers "attentionDebtId".
//
// Refused: an unknown transfer or seller, no user (73: anyone but the demo
// lender), a second follow or favourite of the same.
class TransferDetailOperations {
  public:
    static constexpr const char* kDetail = "31";
    static constexpr const char* kFollow = "71";
    static constexpr const char* kUnfollow = "150";
    static constexpr const char* kKeep = "73";

    explicit TransferDetailOperations(CollectedTransferOperations favourites);

    // Registers the four. 71 and 150 must be registered already
    // (std::logic_error otherwise).
    static void install(OperationRegistry& operations, const CollectedTransferOperations& favourites);

    nlohmann::json detail(const ServiceQuery& query, const TransferAuctions& transfers,
                          std::chrono::system_clock::time_point now) const;
    nlohmann::json keep(const ServiceQuery& query, const TransferAuctions& transfers) const;
    nlohmann::json follow(const ServiceQuery& query, const TransferAuctions& transfers) const;
    // Nothing when "attentionId" is no seller's follow.
    std::optional<nlohmann::json> unfollow(const ServiceQuery& query) const;

  private:
    struct Follow {
        std::string id;
        std::string userId;
        std::string seller;
    };
    struct Follows {
        std::vector<Follow> records;
        int next = 8001;
    };

    std::string followOf(const std::string& userId, const std::string& seller) const;

    CollectedTransferOperations favourites_;
    std::shared_ptr<Follows> follows_ = std::make_shared<Follows>();
};

}  // namespace standin

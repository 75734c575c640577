#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "collected_transfer_operations.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// A creditor-right transfer's detail and what its page changes, over
// data/31.json:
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

    TransferDetailOperations(nlohmann::json data, CollectedTransferOperations favourites);

    // Registers the four over data/31.json. 71 and 150 must be registered
    // already (std::logic_error otherwise); throws std::runtime_error when
    // the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data,
                        const CollectedTransferOperations& favourites);

    nlohmann::json detail(const ServiceQuery& query, std::chrono::system_clock::time_point now) const;
    nlohmann::json keep(const ServiceQuery& query) const;
    nlohmann::json follow(const ServiceQuery& query) const;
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

    // The transfer whose `key` (its "id" or "sign") reads `value`; null when none.
    const nlohmann::json* transfer(const char* key, const std::string& value) const;
    std::string followOf(const std::string& userId, const std::string& seller) const;

    nlohmann::json data_;
    CollectedTransferOperations favourites_;
    std::shared_ptr<Follows> follows_ = std::make_shared<Follows>();
};

}  // namespace standin

#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "transfer_auctions.h"

namespace standin {

// The creditor-right transfers the demo lender keeps in its favourites:
// - 65, the favourites of user "id": data/65.json's "list" of records ("id")
//   of transfers ("invest_transfer_id"), each shown with that transfer's
//   facts in the account's TransferAuctions (the live highest bid) and its
//   "end_time" and "repayment_time" ({"time": milliseconds}) counted from the
//   moment asked, so the auctions always end the same way ahead (null stays
//   null). A record of a transfer not on sale is left out.
// - 154, removes favourite "attentionDebtId" of user "userId" for the rest
//   of the run, so the next 65 leaves it out.
// Another user (or none) is refused, as is a favourite not (or no longer) kept.
// A transfer's detail keeps further transfers (keep()); they are listed after
// the file's records and removed the same way.
class CollectedTransferOperations {
  public:
    static constexpr const char* kList = "65";
    static constexpr const char* kRemove = "154";

    CollectedTransferOperations(nlohmann::json favourites, std::string demoUserId);

    // Registers 65 and 154 over data/65.json and the demo lender and answers
    // a copy that shares their records. Throws std::runtime_error when the
    // file is missing.
    static CollectedTransferOperations install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json list(const ServiceQuery& query, const TransferAuctions& transfers,
                        std::chrono::system_clock::time_point now) const;
    nlohmann::json remove(const ServiceQuery& query) const;

    const std::string& demoUserId() const { return demoUserId_; }
    // The favourite record that keeps transfer `transferId` ("invest_transfer_id"),
    // empty when it is not kept.
    std::string keptAs(const std::string& transferId) const;
    // Keeps transfer `transferId` (its catalogue "id") for the rest of the
    // run and answers the new record's id; empty when it is kept already.
    std::string keep(const nlohmann::json& transferId) const;

  private:
    bool kept(const nlohmann::json& row) const;
    // The file's records, then the kept ones, removed ones included.
    std::vector<nlohmann::json> allRows() const;

    nlohmann::json favourites_;
    std::string demoUserId_;
    // The ids removed in this run, shared by the registered copies.
    std::shared_ptr<std::set<std::string>> removed_ = std::make_shared<std::set<std::string>>();
    // The records keep() added in this run, shared the same way.
    std::shared_ptr<std::vector<nlohmann::json>> added_ = std::make_shared<std::vector<nlohmann::json>>();
};

}  // namespace standin

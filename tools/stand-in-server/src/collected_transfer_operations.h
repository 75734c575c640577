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

namespace standin {

// The creditor-right transfers the demo lender keeps in its favourites:
// - 65, the favourites of user "id": data/65.json's "list", each row's
//   "endsInSeconds" and "repaysInSeconds" made into "end_time" and
//   "repayment_time" ({"time": milliseconds}) from the moment asked, so the
//   auctions always end the same way ahead (null stays null).
// - 154, removes favourite "attentionDebtId" of user "userId" for the rest
//   of the run, so the next 65 leaves it out.
// Another user (or none) is refused, as is a favourite not (or no longer) kept.
// A transfer's detail keeps further transfers (keep()); they are listed after
// the file's rows and removed the same way.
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

    nlohmann::json list(const ServiceQuery& query, std::chrono::system_clock::time_point now) const;
    nlohmann::json remove(const ServiceQuery& query) const;

    const std::string& demoUserId() const { return demoUserId_; }
    // The favourite record that keeps transfer `transferId` ("invest_transfer_id"),
    // empty when it is not kept.
    std::string keptAs(const std::string& transferId) const;
    // Keeps `row` (a list row without "id", its "invest_transfer_id" naming the
    // transfer) for the rest of the run and answers its new record id; empty
    // when that transfer is kept already.
    std::string keep(nlohmann::json row) const;

  private:
    bool kept(const nlohmann::json& row) const;
    // The file's rows, then the kept ones, removed rows included.
    std::vector<nlohmann::json> allRows() const;

    nlohmann::json favourites_;
    std::string demoUserId_;
    // The ids removed in this run, shared by the registered copies.
    std::shared_ptr<std::set<std::string>> removed_ = std::make_shared<std::set<std::string>>();
    // The rows keep() added in this run, shared the same way.
    std::shared_ptr<std::vector<nlohmann::json>> added_ = std::make_shared<std::vector<nlohmann::json>>();
};

}  // namespace standin

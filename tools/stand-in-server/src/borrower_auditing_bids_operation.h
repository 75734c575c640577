#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "borrower_bids.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 90, the demo borrower's bids under audit, for the demo lender
// only: the bids the run published (operation 21) first, newest first, with
// the pictures uploaded for them and the count of their required materials
// not submitted yet, then data/90.json's "bids"; kPageSize a page from
// "currPage" as "page", with "totalNum" counting them all. A page past the
// last is empty.
class BorrowerAuditingBidsOperation {
  public:
    static constexpr const char* kCode = "90";
    static constexpr std::size_t kPageSize = 6;

    BorrowerAuditingBidsOperation(nlohmann::json fileBids, std::shared_ptr<BorrowerBids> bids,
                                  std::string demoUserId);

    // Throws std::runtime_error when data/90.json is missing.
    static void install(OperationRegistry& operations, const DataFiles& data,
                        std::shared_ptr<BorrowerBids> bids);

    nlohmann::json operator()(const ServiceQuery& query) const;

  private:
    nlohmann::json rowOf(const BorrowerBids::Bid& bid) const;

    nlohmann::json fileBids_;
    std::shared_ptr<BorrowerBids> bids_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 32, the bids on creditor right "creditorId": data/32.json's
// "records" rows of that transfer ("name", "offer_price", "time" as
// {"time": milliseconds}), in file order, as "list"; one page whatever
// "currPage" says. A transfer without rows has none.
class AuctionRecordsOperation {
  public:
    static constexpr const char* kCode = "32";

    // `data` is data/32.json ("records": transfer id → rows).
    explicit AuctionRecordsOperation(nlohmann::json data) : data_(std::move(data)) {}

    // Registers the operation over data/32.json. Throws std::runtime_error
    // when the data has no such file.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json data_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 32, the bids on creditor right "creditorId" as "list" ("name",
// "offer_price", "time" as {"time": milliseconds}): the bids of this run,
// newest first, then the transfer's "bids" in data/transfers.json; one page
// whatever "currPage" says. A transfer not on sale has none.
class AuctionRecordsOperation {
  public:
    static constexpr const char* kCode = "32";

    static void install(OperationRegistry& operations);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
};

}  // namespace standin

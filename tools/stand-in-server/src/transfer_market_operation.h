#pragma once

#include <chrono>
#include <nlohmann/json.hpp>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "transfer_auctions.h"

namespace standin {

// 30, the transfer market: a row for every transfer of the account's
// TransferAuctions (the live highest bid and number of bids), sorted by the
// request's "orderType", then searched, filtered and paged as data/30.json's
// "rows" says, with "end_time" and "repayment_time" ({"time": milliseconds})
// counted from the moment asked, so the auctions always end the same way
// ahead. Anyone may ask.
class TransferMarketOperation {
  public:
    static constexpr const char* kCode = "30";

    explicit TransferMarketOperation(nlohmann::json data);

    // Registers 30 over data/30.json. Throws std::runtime_error when the file
    // is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json answer(const ServiceQuery& query, const TransferAuctions& transfers,
                          std::chrono::system_clock::time_point now) const;

  private:
    nlohmann::json data_;
};

}  // namespace standin

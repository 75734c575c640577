#pragma once

#include <chrono>
#include <nlohmann/json.hpp>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// 30, the transfer market, over data/30.json: its "rows" sorted by the
// request's "orderType", then searched, filtered and paged as the file's
// "rows" says, each row's "endsInSeconds" and "repaysInSeconds" made into
// "end_time" and "repayment_time" ({"time": milliseconds}) from the moment
// asked, so the auctions always end the same way ahead. Anyone may ask.
class TransferMarketOperation {
  public:
    static constexpr const char* kCode = "30";

    explicit TransferMarketOperation(nlohmann::json data);

    // Registers 30 over data/30.json. Throws std::runtime_error when the file
    // is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json answer(const ServiceQuery& query, std::chrono::system_clock::time_point now) const;

  private:
    nlohmann::json data_;
};

}  // namespace standin

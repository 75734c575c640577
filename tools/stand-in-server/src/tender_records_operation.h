#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 12, the tender records of bid "borrowId": the tenders made on it
// in this run (operation 16 records them in the account, newest first), then
// the bid's rows of data/12.json, kPageSize a page from "currPage" (anything
// but a whole number of 1 or more is page 1; a page past the end is empty).
// Answers "totalNum" (all the bid's records) and "list" (rows of "name",
// "invest_amount" and "time" as {"time": milliseconds}). A bid not in the
// catalogue is refused.
class TenderRecordsOperation {
  public:
    static constexpr const char* kCode = "12";
    // The page size the client assumes; it sends none.
    static constexpr std::size_t kPageSize = 18;

    // `data` is data/12.json ("records": bid id → rows).
    explicit TenderRecordsOperation(nlohmann::json data) : data_(std::move(data)) {}

    // Registers the operation over data/12.json, and the lender's tenders
    // (LenderTendersOperation, 40) over data/40.json. Throws
    // std::runtime_error when the data has no such file.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json data_;
};

}  // namespace standin

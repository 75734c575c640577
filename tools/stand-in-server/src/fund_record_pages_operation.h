#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 97 as the fund-record screen sends it: with "purpose" (any value,
// the empty text too) and the user as "id". Answers data/97.json's
// "purposeRecords" (movements of types 1 to 4 over several months, one
// without a time) kPageSize a page from "currPage" (anything but a whole
// number of 1 or more is page 1; a page past the end is empty), as
// "page": {"page": rows, "totalCount": all rows}. The dates and the purpose
// filter nothing. An "id" other than the demo lender's is refused.
class FundRecordPagesOperation {
  public:
    static constexpr const char* kCode = "97";
    static constexpr std::size_t kPageSize = 10;

    FundRecordPagesOperation(nlohmann::json rows, std::string demoUserId)
        : rows_(std::move(rows)), demoUserId_(std::move(demoUserId)) {}

    // Takes over the requests of operation 97 that carry "purpose"; the
    // others go on to the handler registered before. Throws
    // std::runtime_error when there is none or the data has no rows.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json rows_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's three investment lists ("我的投资"), as the client asks
// for them with "userId", "currPage" and "pageSize": 35 the tender records,
// 161 the bids being repaid, 162 the repaid bids. Each answers kPageSize rows
// of its list in data/35.json's "lists" from "currPage" (anything but a whole
// number of 1 or more is page 1; a page past the end is empty) as "list",
// with "totalNum" the rows of the whole list. A "userId" other than the demo
// lender's is refused.
//
// 162 without "userId" is the transfer filter's loan products: those requests
// go on to the handler registered before (162.json).
//
// 35 asked with "id" instead is the lender's bill list: 35.json's "bills", an
// operation file of its own (the bills as rows, searched by "key" in the
// titles, paged by "currPage"), for the demo lender's "id" only.
class InvestmentListsOperations {
  public:
    static constexpr const char* kTenderRecords = "35";
    static constexpr const char* kBeingRepaid = "161";
    static constexpr const char* kRepaid = "162";
    static constexpr std::size_t kPageSize = 20;

    InvestmentListsOperations(nlohmann::json lists, std::string demoUserId)
        : lists_(std::move(lists)), demoUserId_(std::move(demoUserId)) {}

    // Throws std::runtime_error when 35.json lacks one of the three lists or
    // its bills, or 162 has no handler to share with.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json page(const std::string& code, const ServiceQuery& query) const;
    bool isDemoLender(const std::string& userId) const {
        return !demoUserId_.empty() && userId == demoUserId_;
    }

  private:
    nlohmann::json lists_;
    std::string demoUserId_;
};

}  // namespace standin

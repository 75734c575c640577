#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 97 with "status" 1 (income) or 2 (expense): the demo lender's
// money movements of that direction, newest first, kPageSize a page from
// "currPage" (anything but a whole number of 1 or more is page 1; a page past
// the end is empty). Answers "totalNum" (the rows of that direction in all)
// and "userAccountList": rows of "amount", "name",
// "operation" (the movement's kind), "time" (display text "yyyy-MM-dd HH:mm",
// GMT+0800) and "summary".
//
// Income: the settled recharges, then data/97.json's "records" "1"
// (repayments, interest, rewards). Expense: the withdrawals not refused or
// cancelled, the tenders made in this run, then "records" "2". Any other
// "status" has no rows; a "userId" other than the demo lender's is refused.
class AccountFlowOperation {
  public:
    static constexpr const char* kCode = "97";
    static constexpr std::size_t kPageSize = 20;
    // The kinds of movement the rows carry as "operation".
    static constexpr int kRecharge = 101;
    static constexpr int kWithdrawal = 201;
    static constexpr int kTender = 202;

    AccountFlowOperation(nlohmann::json data, std::string demoUserId)
        : data_(std::move(data)), demoUserId_(std::move(demoUserId)) {}

    // Registers the operation over data/97.json. Throws std::runtime_error
    // when the data has no such file.
    static void install(OperationRegistry& operations, const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    nlohmann::json data_;
    std::string demoUserId_;
};

}  // namespace standin

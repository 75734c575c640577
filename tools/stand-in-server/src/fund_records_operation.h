#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operations 174 (recharge records) and 146 (withdrawal records): the
// account's records of the user asked about, filtered by status and by the
// days of their "time" (GMT+0800, both bounds included, an empty bound none),
// and handed out kPageSize a page from "currPage" (anything but a whole
// number of 1 or more is page 1; a page past the end is empty).
//
//   174: "userId", "status" ("2" completed, "1" failed, anything else all),
//        "startDate", "endDate"; answers "records": [...]
//   146: "user_id", "type" ("" all, else the status), "beginTime",
//        "endTime"; answers "records": {"page": [...]}
class FundRecordsOperation {
  public:
    enum class Kind { Recharges, Withdrawals };
    static constexpr const char* kRechargeCode = "174";
    static constexpr const char* kWithdrawalCode = "146";
    static constexpr std::size_t kPageSize = 10;

    explicit FundRecordsOperation(Kind kind) : kind_(kind) {}

    // Registers both operations.
    static void install(OperationRegistry& operations);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    Kind kind_;
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The calculators' figures, worked out from the inputs of each request:
// `22` what a tender yields ("amount", "apr" in per cent a year, "deadline"
// in months, "repayType" one of 163's ids, a reward as "awardScale" ratio or
// "bonus"): "monPay" and "sum"; `9` what a loan costs ("borrowSum",
// "yearRate", "borrowTime" in months or, with "isDay" 1, days, "repayWay"):
// "monPay", "monRate", "allPay" and the schedule "list" of "monPay" and
// "stillPay"; `139` the demo lender's net-value limit, "balance" + "receive"
// − "pay" (never below 0), as "amount".
//
// Ways: 1 equal monthly instalments, 2 monthly interest and the principal at
// the end, 3 everything at the end, 4 quarterly interest and the principal at
// the end. Anything not a positive number (a negative reward included) is
// refused with a message.
class CalculatorOperations {
  public:
    static constexpr const char* kTenderYield = "22";
    static constexpr const char* kLoanCost = "9";
    static constexpr const char* kNetValue = "139";

    static void install(OperationRegistry& operations, const DataFiles& data);

    static nlohmann::json tenderYield(const ServiceQuery& query);
    static nlohmann::json loanCost(const ServiceQuery& query);
    static nlohmann::json netValue(const ServiceQuery& query, const std::string& demoUserId);
};

}  // namespace standin

#pragma once

#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 164, the balances of the recharge screen: "account_sum" (the
// account's total) and "back_amount" (what is usable), as two-decimal text,
// live from the demo account, so a tender or a paid recharge shows at once.
class BalanceOperation {
  public:
    static constexpr const char* kCode = "164";

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
};

}  // namespace standin

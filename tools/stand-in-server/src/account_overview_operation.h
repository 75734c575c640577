#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operation 164 as the account overview asks it, for the demo lender: the
// balances of the handler registered before ("account_sum", "back_amount"),
// "freeze_amount" (the part of the total that is not usable, live), the
// earnings and investment figures of data/164.json's "figures"
// ("totalProfit", "allInvestAmount", "receivingProfit", "receivingCorpus")
// and "hasBanks": "1" while a card is bound, "0" once none is. Requests for
// anyone else go on to the earlier handler unchanged.
class AccountOverviewOperation {
  public:
    static constexpr const char* kCode = "164";

    AccountOverviewOperation(nlohmann::json figures, std::string demoUserId)
        : figures_(std::move(figures)), demoUserId_(std::move(demoUserId)) {}

    // Takes over operation 164 for the demo lender. Throws
    // std::runtime_error when 164 has no handler yet or 164.json no "figures".
    static void install(OperationRegistry& operations, const DataFiles& data);

    // `balances` is the earlier handler's reply for the same query.
    nlohmann::json answer(nlohmann::json balances, const DemoAccount& account) const;
    bool isDemoUser(const ServiceQuery& query) const { return query.value("userId") == demoUserId_; }

  private:
    nlohmann::json figures_;
    std::string demoUserId_;
};

}  // namespace standin

#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The withdrawal screen's operations, over the demo account's live balance
// and bound card:
//
//   145: "userBalance" (the available balance as two-decimal text) and
//        "bank" ({"card_id", "accountName", "bank_name", "bankNo"}, or {}
//        without a card); like 164, whoever asks.
//   144: "userId", "amount" (yuan, at most two decimals), "bankNo" and
//        "card_id" of the bound card. Refused without a user, without a
//        card, for another card, for an amount that is not one, below
//        kMinimumAmount or above the available balance. Accepted, it takes
//        the amount from the available balance and adds a withdrawal record
//        "待审核" (status 0) in front of operation 146's list.
class WithdrawalOperation {
  public:
    enum class Kind { Load, Withdraw };
    static constexpr const char* kLoadCode = "145";
    static constexpr const char* kWithdrawCode = "144";
    static constexpr double kMinimumAmount = 100;
    // Milliseconds since 1970 (the wall clock unless a test gives its own).
    using Now = std::function<std::int64_t()>;

    explicit WithdrawalOperation(Kind kind, Now now = nullptr);

    // Registers both operations.
    static void install(OperationRegistry& operations);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

    // The card withdrawals go to, in operation 145's keys; nullopt without one.
    static std::optional<nlohmann::json> boundCard(DemoAccount& account);

  private:
    nlohmann::json load(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json withdraw(const ServiceQuery& query, DemoAccount& account) const;

    Kind kind_;
    Now now_;
};

}  // namespace standin

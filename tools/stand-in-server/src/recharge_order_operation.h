#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "demo_account.h"
#include "service_query.h"

namespace standin {

// Operation 168, a recharge order: "userId" and "amount" as the client typed
// it. An amount of whole yuan with at most two decimals, above 0, opens an
// unpaid order whose "order_id" the client hands to the payment checkout;
// anything else is refused with 请输入正确的充值金额.
class RechargeOrderOperation {
  public:
    static constexpr const char* kCode = "168";
    // Milliseconds since 1970 (the wall clock unless a test gives its own).
    using Now = std::function<std::int64_t()>;

    explicit RechargeOrderOperation(Now now = nullptr);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

    // The amount in yuan, or nullopt when the text is not one.
    static std::optional<double> amountOf(const std::string& text);

  private:
    Now now_;
};

}  // namespace standin

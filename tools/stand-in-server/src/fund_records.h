#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace standin {

// The demo account's money movements as the records screens list them,
// newest first: recharges ("user_id", "time" as {"time": milliseconds},
// "paymentGatewayName", "amount", "is_completed", "completed_time",
// "order_no") and withdrawals ("user_id", "amount", "status" from -2 to 2,
// "time", "pay_time", "bank_name", "account"). A run adds to them; nothing is
// written back.
class FundRecords {
  public:
    FundRecords() = default;
    // The records data/account.json starts with. Throws std::runtime_error
    // when either is not an array of objects.
    FundRecords(const nlohmann::json& recharges, const nlohmann::json& withdrawals);

    // A recharge record of `userId`; `completedMillis` is the settlement, none for a failed recharge.
    static nlohmann::json rechargeRecord(const std::string& userId, const std::string& orderNo, double amount,
                                         const std::string& gateway, std::int64_t timeMillis,
                                         std::optional<std::int64_t> completedMillis);

    // Adds a record in front (as the newest).
    void addRecharge(nlohmann::json record);
    void addWithdrawal(nlohmann::json record);

    const nlohmann::json& recharges() const { return recharges_; }
    const nlohmann::json& withdrawals() const { return withdrawals_; }

  private:
    nlohmann::json recharges_ = nlohmann::json::array();
    nlohmann::json withdrawals_ = nlohmann::json::array();
};

}  // namespace standin

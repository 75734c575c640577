#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The recharge orders of a run: opened by operation 168, paid when the
// payment checkout settles them. Paid orders are the recharge records.
class RechargeOrders {
  public:
    struct Order {
        std::string id;
        std::string userId;
        double amount = 0;
        std::int64_t openedMillis = 0;
        std::optional<std::int64_t> paidMillis;
    };
    enum class Settlement { Settled, AlreadyPaid, Unknown };

    // The payment gateway the records name.
    static constexpr const char* kGatewayName = "宝付支付";

    // A new unpaid order; answers its id.
    const Order& open(const std::string& userId, double amount, std::int64_t nowMillis);
    const Order* find(const std::string& id) const;
    // Marks the order paid, once: a second settlement changes nothing.
    Settlement settle(const std::string& id, std::int64_t nowMillis);

    // The paid orders as recharge records ("user_id", "time", "paymentGatewayName",
    // "amount", "is_completed", "completed_time", "order_no"), newest payment first.
    nlohmann::json records() const;

  private:
    std::vector<Order> orders_;
    int next_ = 1;
};

}  // namespace standin

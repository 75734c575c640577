/*
 * Keeps the orders of a run in a vector, in the order they were opened, and lists the paid ones as
 * records. An order counts as paid exactly when its paidMillis is set, which settle does once.
 * There is no locking here, so callers have to serialize their calls.
 */
#include "recharge_orders.h"

#include <algorithm>
#include <cstdio>

#include "value_text.h"

namespace standin {

const RechargeOrders::Order& RechargeOrders::open(const std::string& userId, double amount,
                                                  std::int64_t nowMillis) {
    char id[32];
    // Ids count up from RC000001. Six digits is a minimum width, so a larger number makes a longer
    // id and is not cut off.
    std::snprintf(id, sizeof id, "RC%06d", next_++);
    orders_.push_back({id, userId, amount, nowMillis, std::nullopt});
    // The reference points into the vector, and the next open may move its elements, so use it
    // before then.
    return orders_.back();
}

const RechargeOrders::Order* RechargeOrders::find(const std::string& id) const {
    const auto found =
        std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) { return o.id == id; });
    return found == orders_.end() ? nullptr : &*found;
}

RechargeOrders::Settlement RechargeOrders::settle(const std::string& id, std::int64_t nowMillis) {
    const auto found =
        std::find_if(orders_.begin(), orders_.end(), [&](const Order& o) { return o.id == id; });
    if (found == orders_.end()) return Settlement::Unknown;
    if (found->paidMillis) return Settlement::AlreadyPaid;
    found->paidMillis = nowMillis;
    return Settlement::Settled;
}

nlohmann::json RechargeOrders::records() const {
    std::vector<const Order*> paid;
    for (const auto& order : orders_) {
        if (order.paidMillis) paid.push_back(&order);
    }
    // Equal payment times keep their opening order: orders paid at 10, 30 and 30 list the two 30s
    // as opened, then the 10. Only paid orders are in the list, so both times can be read.
    std::stable_sort(paid.begin(), paid.end(),
                     [](const Order* a, const Order* b) { return *a->paidMillis > *b->paidMillis; });
    nlohmann::json rows = nlohmann::json::array();
    for (const Order* order : paid) {
        rows.push_back({{"user_id", order->userId},
                        {"time", {{"time", order->openedMillis}}},
                        {"paymentGatewayName", kGatewayName},
                        {"amount", twoDecimals(order->amount)},
                        {"is_completed", true},
                        {"completed_time", {{"time", *order->paidMillis}}},
                        {"order_no", order->id}});
    }
    return rows;
}

}  // namespace standin

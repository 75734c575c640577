#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// Operations 174 (recharge records) and 146 (withdrawal records): the
// account's records of the user asked about, filtered by status and by the
// days of their "time" (GMT+0800, both bounds included, an empty bound none),
// and handed out kPageSize a page from "currPage" (anything but a whole
// number of 1 or more is page 1; a page past the end is empty), newest first,
// or oldest first where the server was started so (the platform's lists keep
// no promised order, and a client that reads them must not count on one).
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

    enum class Order { NewestFirst, OldestFirst };

    // The order asked at each reply, so that it may change while the server runs.
    using OrderSource = std::function<Order()>;

    explicit FundRecordsOperation(Kind kind, Order order = Order::NewestFirst)
        : kind_(kind), order_([order] { return order; }) {}
    FundRecordsOperation(Kind kind, OrderSource order) : kind_(kind), order_(std::move(order)) {}

    // Registers both operations.
    static void install(OperationRegistry& operations, Order order = Order::NewestFirst);
    static void install(OperationRegistry& operations, const OrderSource& order);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;

  private:
    Kind kind_;
    OrderSource order_;
};

}  // namespace standin

#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "demo_account.h"
#include "operation_registry.h"
#include "reply_control.h"

namespace standin {

// The money-in side of the stand-in: the balances (164), the recharge order
// (168), the recharge page the client loads out of sight
// ("/front/account/rechargeApp") and the payment gateway's settlement.
//
// The stand-in plays the payment gateway too: the client's checkout settles
// a paid order with a form POST of "order_id" to "/checkout/settle". Status
// 200 settles it (the account's total and usable balance rise by the amount
// and the order becomes a recharge record; settling it again changes
// nothing); 400 without an order id, 409 for an order nobody opened.
class RechargeDesk {
  public:
    static constexpr const char* kPagePath = "/front/account/rechargeApp";
    static constexpr const char* kSettlePath = "/checkout/settle";

    // Registers the operations and the two addresses; `lock` is the server's
    // operation lock, taken around a settlement. With a reply control, the
    // settlement takes its rules (ReplyControl::kSettle).
    static void install(OperationRegistry& operations, httplib::Server& http, DemoAccount& account,
                        std::mutex& lock, ReplyControl* control = nullptr);

    struct Answer {
        int status = 200;
        nlohmann::json body;
    };
    // A settlement of `orderId` at `nowMillis`.
    static Answer settle(DemoAccount& account, const std::string& orderId, std::int64_t nowMillis);
    // The recharge page.
    static std::string page();
};

}  // namespace standin

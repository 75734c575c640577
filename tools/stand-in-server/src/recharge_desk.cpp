/*
 * Adds a paid recharge order to the account's balances, and puts the recharge page and the
 * settlement address on the HTTP server. A settlement POST first takes its fate from the reply
 * control, then runs under the shared lock, and only afterwards is its reply written and handed to
 * the control. The order's own paid mark decides whether money moves, so repeating a settlement
 * answers success without adding the amount again.
 */
#include "recharge_desk.h"

#include <chrono>

#include "balance_operation.h"
#include "recharge_order_operation.h"
#include "service_reply.h"

namespace standin {

RechargeDesk::Answer RechargeDesk::settle(DemoAccount& account, const std::string& orderId,
                                          std::int64_t nowMillis) {
    if (orderId.empty()) return {400, ServiceReply::failure(ServiceReply::kMalformedQuery, "缺少订单号")};
    auto& orders = account.rechargeOrders();
    switch (orders.settle(orderId, nowMillis)) {
        case RechargeOrders::Settlement::Unknown:
            return {409, ServiceReply::failure(ServiceReply::kRefused, "没有这个订单")};
        case RechargeOrders::Settlement::Settled: {
            // The pointer cannot be null here: settle has just matched the same id, and orders are
            // not removed.
            const auto& order = *orders.find(orderId);
            // Both figures rise by the same amount: a total of 100 with 80 usable and an order of
            // 50 become 150 and 130.
            account.setBalances(account.accountAmount() + order.amount,
                                account.availableBalance() + order.amount);
            // The recharge records show it from now on, newest first.
            account.fundRecords().addRecharge(
                FundRecords::rechargeRecord(order.userId, order.id, order.amount,
                                            RechargeOrders::kGatewayName, order.openedMillis, nowMillis));
            break;
        }
        case RechargeOrders::Settlement::AlreadyPaid:
            break;
    }
    return {200, ServiceReply::success({{"order_id", orderId}})};
}

std::string RechargeDesk::page() {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>充值</title></head>"
           "<body><p>充值由宝付支付完成，请在客户端内确认充值金额。</p></body></html>";
}

void RechargeDesk::install(OperationRegistry& operations, httplib::Server& http, DemoAccount& account,
                           std::mutex& lock, ReplyControl* control) {
    operations.add(BalanceOperation::kCode, BalanceOperation());
    operations.add(RechargeOrderOperation::kCode, RechargeOrderOperation());
    http.Get(kPagePath, [](const httplib::Request&, httplib::Response& response) {
        response.set_content(page(), "text/html; charset=utf-8");
    });
    // Holds the account and the lock by reference, so both must outlive the server's handlers and
    // any settlement still deferred.
    const auto settleNow = [&account, &lock](const std::string& orderId) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::lock_guard guard(lock);
        return settle(account, orderId, now);
    };
    http.Post(
        kSettlePath, [settleNow, control](const httplib::Request& request, httplib::Response& response) {
            const std::string orderId = request.get_param_value("order_id");
            // The fate is taken before settling because a late request must return without
            // touching the account.
            const ReplyControl::Fate fate =
                control ? control->take(ReplyControl::kSettle) : ReplyControl::Fate::Answer;
            if (fate == ReplyControl::Fate::Late) {
                // The order id is copied in, since the request no longer exists when the release
                // runs this. Late can only come from take, so control is not null.
                control->defer(ReplyControl::kSettle, request, [settleNow, orderId] { settleNow(orderId); });
                return;
            }
            const Answer answer = settleNow(orderId);
            response.status = answer.status;
            response.set_content(ServiceReply::body(answer.body), ServiceReply::kContentType);
            // The lock is already free again here, so a held reply does not block other
            // operations.
            if (control) control->deliver(fate, ReplyControl::kSettle, request, response);
        });
}

}  // namespace standin

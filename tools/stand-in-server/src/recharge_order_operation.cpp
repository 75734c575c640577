/*
 * Opens an unpaid recharge order after checking the user id and then the amount, and answers its
 * id. No balance changes here; that waits for the settlement.
 */
#include "recharge_order_operation.h"

#include <chrono>
#include <regex>

#include "server_time.h"
#include "service_reply.h"

namespace standin {

RechargeOrderOperation::RechargeOrderOperation(Now now) : now_(now ? std::move(now) : Now(wallClockMillis)) {}

std::optional<double> RechargeOrderOperation::amountOf(const std::string& text) {
    // The whole text must match: "12.5" passes, while "-1", "1e3" and "12.345" do not. Nine whole
    // digits at most also keep stod within range.
    static const std::regex kAmount(R"([0-9]{1,9}(\.[0-9]{1,2})?)");
    if (!std::regex_match(text, kAmount)) return std::nullopt;
    const double amount = std::stod(text);
    // The pattern lets "0" and "0.00" through, so zero is refused here.
    if (amount <= 0) return std::nullopt;
    return amount;
}

nlohmann::json RechargeOrderOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string userId = query.value("userId");
    if (userId.empty()) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");
    const std::optional<double> amount = amountOf(query.value("amount"));
    if (!amount) return ServiceReply::failure(ServiceReply::kRefused, "请输入正确的充值金额");
    const auto& order = account.rechargeOrders().open(userId, *amount, now_());
    return ServiceReply::success({{"order_id", order.id}});
}

}  // namespace standin

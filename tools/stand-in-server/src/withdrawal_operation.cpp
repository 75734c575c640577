/*
 * Answers the two withdrawal requests, one that shows the balance and card and one that takes
 * money out. A single class serves both, registered once per code, and its kind picks the branch
 * when it is called. Both branches read the card through boundCard, so the card fields shown are
 * the ones a withdrawal is later checked against. A withdrawal runs all its checks before it
 * touches the account, then lowers the balance and adds the record.
 */
#include "withdrawal_operation.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

#include "server_time.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// Yuan with at most two decimals, or nullopt.
std::optional<double> withdrawalAmountOf(const std::string& value) {
    // The whole text has to match: "100" and "100.50" pass, while "-5", ".5", "1e3" and "100.505"
    // do not. Nine digits at most also keep std::stod within range.
    static const std::regex kAmount(R"([0-9]{1,9}(\.[0-9]{1,2})?)");
    if (!std::regex_match(value, kAmount)) return std::nullopt;
    return std::stod(value);
}

}  // namespace

WithdrawalOperation::WithdrawalOperation(Kind kind, Now now)
    : kind_(kind), now_(now ? std::move(now) : Now(wallClockMillis)) {}

void WithdrawalOperation::install(OperationRegistry& operations) {
    operations.add(kLoadCode, WithdrawalOperation(Kind::Load));
    operations.add(kWithdrawCode, WithdrawalOperation(Kind::Withdraw));
}

// ---- The bound card: the demo account's default card (the first when none
// is marked), until card binding keeps a card of its own.
std::optional<nlohmann::json> WithdrawalOperation::boundCard(DemoAccount& account) {
    // The card operation 99 binds and 98 lists.
    const std::optional<nlohmann::json>& card = account.bankCard();
    if (!card || !card->is_object()) return std::nullopt;
    // A field the card lacks reaches decimalOrText as JSON null, so the four keys are present in
    // every result.
    return nlohmann::json{{"card_id", decimalOrText(card->value("card_id", nlohmann::json()))},
                          {"accountName", decimalOrText(card->value("accountName", nlohmann::json()))},
                          {"bank_name", decimalOrText(card->value("bank_name", nlohmann::json()))},
                          {"bankNo", decimalOrText(card->value("bankNo", nlohmann::json()))}};
}

nlohmann::json WithdrawalOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    return kind_ == Kind::Load ? load(query, account) : withdraw(query, account);
}

nlohmann::json WithdrawalOperation::load(const ServiceQuery&, DemoAccount& account) const {
    const std::optional<nlohmann::json> card = boundCard(account);
    return ServiceReply::success({{"userBalance", twoDecimals(account.availableBalance())},
                                  {"bank", card ? *card : nlohmann::json::object()}});
}

// Each refusal returns before setBalances, so a refused request leaves the balance and the records
// as they were.
nlohmann::json WithdrawalOperation::withdraw(const ServiceQuery& query, DemoAccount& account) const {
    if (query.value("userId").empty()) return refused("请先登录");
    const std::optional<nlohmann::json> card = boundCard(account);
    if (!card) return refused("请绑定银行卡");
    // Both the number and the id must match; one of them alone is not enough.
    if (query.value("bankNo") != (*card)["bankNo"] || query.value("card_id") != (*card)["card_id"]) {
        return refused("提现银行卡与绑定的银行卡不符");
    }
    const std::optional<double> amount = withdrawalAmountOf(query.value("amount"));
    if (!amount) return refused("请输入正确的提现金额");
    // Both limits are inclusive: exactly 100 is accepted, and so is the entire available balance.
    if (*amount < kMinimumAmount) return refused("提现金额不能低于100");
    if (*amount > account.availableBalance()) return refused("可用余额不足");

    // Kept in whole fen, so repeated withdrawals do not drift.
    const double left = std::round((account.availableBalance() - *amount) * 100) / 100;
    // Only the available balance drops; the account amount is handed back unchanged.
    account.setBalances(account.accountAmount(), left);
    // The bank name and account come from the bound card, not from the request, and pay_time stays
    // null in a new record.
    account.fundRecords().addWithdrawal({{"user_id", query.value("userId")},
                                         {"amount", twoDecimals(*amount)},
                                         {"status", 0},
                                         {"time", {{"time", now_()}}},
                                         {"pay_time", nullptr},
                                         {"bank_name", (*card)["bank_name"]},
                                         {"account", (*card)["bankNo"]}});
    return ServiceReply::success({{"msg", "提现申请已提交，请等待审核"}});
}

}  // namespace standin

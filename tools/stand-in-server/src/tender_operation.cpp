/*
 * Places a tender on a bid, and registers this handler and the terms query over one shared
 * TenderTerms, so the terms a lender is shown and the terms a tender is checked against follow the
 * same rules. A request passes through a chain of checks, each returning its own refusal, and the
 * account is written only after the last one. An accepted tender changes three things in the
 * account: the available balance, the bid's invested amount and progress, and the list of tender
 * records that TenderRecordsOperation reads.
 */
#include "tender_operation.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "service_reply.h"
#include "tender_info_operation.h"
#include "value_text.h"

namespace standin {

namespace {

// The progress as the catalogue writes it: at most two decimals, no trailing zeros.
std::string progressText(double percent) {
    // With two decimals written, "30.00" loses its zeros and then the point, giving "30"; "100.00"
    // stops at the point, so the zeros of 100 stay.
    std::string text = twoDecimals(percent);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A whole number of one to twelve digits, or nullopt.
std::optional<long long> wholeAmount(const std::string& text) {
    // Twelve digits always fit a long long, so the stoll below cannot overflow; a sign, a space or
    // a decimal point is refused by the digit check.
    if (text.empty() || text.size() > 12) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return std::stoll(text);
}

bool offersCoupon(const nlohmann::json& terms, const std::string& id) {
    for (const auto& coupon : terms.value("lstUserRateIncreaseRecord", nlohmann::json::array())) {
        const auto found = coupon.find("id");
        if (found == coupon.end()) continue;
        // The data may hold the id as text or as a number. Dumping a text would add quotes, so
        // only a number is dumped: both "7" and 7 match the request's "7".
        const std::string couponId = found->is_string() ? found->get<std::string>() : found->dump();
        if (couponId == id) return true;
    }
    return false;
}

}  // namespace

nlohmann::json TenderOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string borrowId = query.value("borrowId");
    const std::optional<nlohmann::json> terms = terms_->termsFor(borrowId, account);
    if (!terms) return refused("借款标不存在");
    const double open = TenderTerms::number((*terms)["needAmount"]);
    if (open <= 0) return refused("该借款标已满标");
    const std::optional<long long> amount = wholeAmount(query.value("amount"));
    if (!amount) return refused("投资金额须为整数");

    double money = static_cast<double>(*amount);
    // For a bid sold in shares the amount counts shares, and only here becomes money: 3 shares at
    // an "averageInvestAmount" of 50 make 150. The balance check and the records below work on
    // that money.
    if (TenderTerms::soldInShares(*terms)) {
        const double shares = TenderTerms::number((*terms)["needAccount"]);
        if (*amount < 1) return refused("至少投资1份");
        if (static_cast<double>(*amount) > shares) return refused("超过剩余可投份数");
        money = static_cast<double>(*amount) * TenderTerms::number((*terms)["averageInvestAmount"]);
    } else {
        const double minimum = TenderTerms::number((*terms)["minTenderedSum"]);
        if (money < minimum) return refused("投资金额不能低于最低投标金额" + progressText(minimum) + "元");
        if (money > open) return refused("投资金额超过剩余可投金额" + progressText(open) + "元");
    }
    // Terms without "isDealPassword" yield null here, which number() reads as 0, so such a bid
    // asks for no password.
    if (TenderTerms::number(terms->value("isDealPassword", nlohmann::json())) != 0 &&
        !account.isDealPassword(query.value("dealPwd"))) {
        return refused("交易密码错误");
    }
    const std::string coupon = query.value("rateIncrease");
    if (!coupon.empty() && !offersCoupon(*terms, coupon)) return refused("加息券不可用");
    if (money > account.availableBalance()) return refused("可用余额不足，请先充值");

    // Only the available balance falls; the account amount is passed back unchanged.
    account.setBalances(account.accountAmount(), account.availableBalance() - money);
    // Cannot be null here, since termsFor has already found the same bid in this account.
    nlohmann::json& bid = *account.findBid(borrowId);
    const double total = TenderTerms::number(bid["amount"]);
    // A bid nobody has invested in may lack the field, which counts as 0. With an amount of 10000,
    // 2500 invested and a tender of 500, the bid gets "3000.00" and a progress of "30".
    const double invested = TenderTerms::number(bid.value("has_invested_amount", nlohmann::json())) + money;
    bid["has_invested_amount"] = twoDecimals(invested);
    bid["loan_schedule"] = progressText(total > 0 ? std::min(100.0, invested / total * 100) : 100);
    // ---- The tender heads the bid's records (operation 12), under the
    // login name shown as the records show names: its first letter and "***".
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Appended at the end; TenderRecordsOperation walks this array backwards to show the newest
    // first.
    account.tenderRecords().push_back({{"borrowId", borrowId},
                                       {"name", account.loginName().substr(0, 1) + "***"},
                                       {"invest_amount", money},
                                       {"time", {{"time", now.count()}}}});
    return ServiceReply::success({{"msg", "投标成功"}});
}

void addTenderOperations(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(TenderInfoOperation::kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 15.json (tender terms)");
    auto terms = std::make_shared<const TenderTerms>(file->second);
    operations.add(TenderInfoOperation::kCode, TenderInfoOperation(terms));
    operations.add(TenderOperation::kCode, TenderOperation(terms));
}

}  // namespace standin

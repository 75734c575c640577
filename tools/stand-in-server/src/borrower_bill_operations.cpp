/*
 * Checks requests against the bill book and the demo account and wraps the results as service
 * replies. Each public operation tests the user first, and those about a single bill then look it
 * up, so the first failing test decides the refusal text. The registered handlers hold copies of
 * one object that share the book, so a repayment shows in later answers. install() has to run
 * after any other kLoan handler is registered, because it looks that handler up once to forward to
 * it.
 */
#include "borrower_bill_operations.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "service_reply.h"

namespace standin {

namespace {

// Digits with at most one point and two decimals.
std::optional<double> payAmountOf(const std::string& text) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string decimals = point == std::string::npos ? std::string() : text.substr(point + 1);
    // "12.5" and "12." pass, while ".5" has no whole part and "1.255" has too many decimals.
    if (whole.empty() || whole.size() > 12 || decimals.size() > 2) return std::nullopt;
    // A sign, a blank or an exponent ends up in one of the two parts and fails here. The cast is
    // needed because isdigit() is undefined for negative char values.
    for (const char c : whole + decimals) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::stod(text);
}

}  // namespace

BorrowerBillOperations::BorrowerBillOperations(std::shared_ptr<BorrowerBillBook> book, std::string demoUserId,
                                               std::string userName)
    : book_(std::move(book)), demoUserId_(std::move(demoUserId)), userName_(std::move(userName)) {}

void BorrowerBillOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    const BorrowerBillOperations self(BorrowerBillBook::load(data), profile.value("id", std::string()),
                                      profile.value("username", std::string()));
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kDetail, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.detail(query, account);
    });
    operations.add(kRepay, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.repay(query, account);
    });
    const OperationRegistry::Handler* earlier = operations.find(kLoan);
    // Copied before kLoan is registered again below, so the new handler does not depend on the
    // registry's entry. With no earlier handler this one is empty and tests false.
    const OperationRegistry::Handler lender = earlier ? *earlier : OperationRegistry::Handler();
    operations.add(kLoan, [self, lender](const ServiceQuery& query, DemoAccount& account) {
        // Without an earlier handler loan() also takes the bills the book does not hold, and
        // refuses them.
        if (self.holds(query.value("billId")) || !lender) return self.loan(query);
        return lender(query, account);
    });
}

bool BorrowerBillOperations::isDemoUser(const ServiceQuery& query) const {
    return !demoUserId_.empty() && query.value("id") == demoUserId_;
}

nlohmann::json BorrowerBillOperations::list(const ServiceQuery& query) const {
    if (!isDemoUser(query)) return refused("请先登录");
    return ServiceReply::success({{"page", book_->listPage(query.value("key"), query.value("currPage"))}});
}

nlohmann::json BorrowerBillOperations::detail(const ServiceQuery& query, const DemoAccount& account) const {
    if (!isDemoUser(query)) return refused("请先登录");
    const BorrowerBillBook::Bill* bill = book_->find(query.value("billId"));
    if (bill == nullptr) return refused("账单不存在");
    return ServiceReply::success(book_->statement(*bill, account, userName_));
}

nlohmann::json BorrowerBillOperations::repay(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query)) return refused("请先登录");
    const BorrowerBillBook::Bill* bill = book_->find(query.value("billId"));
    if (bill == nullptr) return refused("账单不存在");
    if (!BorrowerBillBook::isUnpaid(*bill)) return refused("该账单已还款");
    if (query.value("dealPwd").empty()) return refused("请输入交易密码");
    if (!account.isDealPassword(query.value("dealPwd"))) return refused("交易密码错误");
    const double due = BorrowerBillBook::amountDue(*bill);
    const std::optional<double> amount = payAmountOf(query.value("payAmount"));
    // Doubles are compared to within half a cent: for 100.10 due, "100.1" passes and "100.11" is
    // refused.
    if (!amount || std::fabs(*amount - due) >= 0.005) return refused("还款金额与本期应还金额不符");
    // The tiny margin lets a balance that just equals the amount pass despite rounding left by
    // earlier subtractions.
    if (due > account.availableBalance() + 1e-9) return refused("可用余额不足，请先充值");
    // Nothing has changed up to here, so a refusal leaves both account and book as they were. The
    // book's amount is deducted, not the one sent.
    account.setBalances(account.accountAmount() - due, account.availableBalance() - due);
    book_->repay(bill->billId);
    return ServiceReply::success({{"msg", "还款成功"}});
}

nlohmann::json BorrowerBillOperations::loan(const ServiceQuery& query) const {
    if (!isDemoUser(query)) return refused("请先登录");
    const BorrowerBillBook::Bill* bill = book_->find(query.value("billId"));
    if (bill == nullptr) return refused("账单不存在");
    return ServiceReply::success(book_->loanSummary(*bill));
}

}  // namespace standin

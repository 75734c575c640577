/*
 * Holds the bills in memory and works out the list, the statement and the loan summary from them.
 * load() checks the JSON and turns each row into a Bill, while the loans stay as JSON in file_ and
 * are reached through the bill's loan key. After loading only a bill's status changes, through
 * repay(). The counts of paid and unpaid periods are worked out anew on each call, so they follow
 * a repayment without being stored.
 */
#include "borrower_bill_book.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "value_text.h"

namespace standin {

namespace {

// A member sent as text or as a number, as text.
std::string numberOrText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    if (value.is_number()) {
        char text[64];
        // Integers have returned above. %g keeps six significant digits and drops trailing zeros,
        // so 12.50 becomes "12.5".
        std::snprintf(text, sizeof text, "%g", value.get<double>());
        return text;
    }
    return "";
}

nlohmann::json serverTime(std::int64_t milliseconds) {
    return {{"time", milliseconds}};
}

}  // namespace

BorrowerBillBook::BorrowerBillBook(nlohmann::json file, std::vector<Bill> bills)
    : file_(std::move(file)), bills_(std::move(bills)) {}

std::shared_ptr<BorrowerBillBook> BorrowerBillBook::load(const DataFiles& data) {
    const auto found = data.operations().find("87");
    if (found == data.operations().end()) throw std::runtime_error("the data has no 87.json");
    const nlohmann::json& file = found->second;
    // A missing member reads as null here and fails the type test just like one of the wrong type.
    if (!file.value("bills", nlohmann::json()).is_array() ||
        !file.value("loans", nlohmann::json()).is_object())
        throw std::runtime_error("87.json needs \"bills\" and \"loans\"");
    std::vector<Bill> bills;
    for (const nlohmann::json& row : file["bills"]) {
        Bill bill;
        // at() throws when a member is absent, which stops the whole load; the members read with
        // value() below may be left out and then take their defaults.
        bill.billId = row.at("billId").get<std::string>();
        bill.loan = row.at("loan").get<std::string>();
        // loanOf() indexes the const JSON without a test, and there a missing key is undefined
        // behaviour, so each bill's loan must be known to exist before the book is built.
        if (!file["loans"].contains(bill.loan)) throw std::runtime_error("87.json: no loan " + bill.loan);
        bill.due = row.at("due").get<std::int64_t>();
        bill.made = row.at("made").get<std::int64_t>();
        bill.amount = row.at("amount").get<std::string>();
        bill.status = row.at("status").get<int>();
        bill.overdue = row.value("overdue", 0);
        bill.billNumber = row.value("billNumber", std::string());
        bill.detailNull = row.value("billDetailNull", false);
        bills.push_back(std::move(bill));
    }
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<BorrowerBillBook>(new BorrowerBillBook(file, std::move(bills)));
}

// The pointer reaches into bills_, which neither grows nor shrinks after construction, so it stays
// valid and shows a later repay().
const BorrowerBillBook::Bill* BorrowerBillBook::find(const std::string& billId) const {
    for (const Bill& bill : bills_) {
        if (!billId.empty() && bill.billId == billId) return &bill;
    }
    return nullptr;
}

double BorrowerBillBook::amountDue(const Bill& bill) {
    return std::stod(bill.amount);
}

const nlohmann::json& BorrowerBillBook::loanOf(const Bill& bill) const {
    return file_["loans"][bill.loan];
}

// The result includes the bill itself. Periods with the same due time stay in file order because
// the sort is stable.
std::vector<const BorrowerBillBook::Bill*> BorrowerBillBook::periodsOf(const Bill& bill) const {
    std::vector<const Bill*> periods;
    for (const Bill& each : bills_) {
        if (each.loan == bill.loan) periods.push_back(&each);
    }
    std::stable_sort(periods.begin(), periods.end(),
                     [](const Bill* a, const Bill* b) { return a->due < b->due; });
    return periods;
}

int BorrowerBillBook::earlierUnpaid(const Bill& bill) const {
    int count = 0;
    // The condition adds 0 or 1. With periods due at 10, 20 and 30 and only the first repaid, the
    // bill due at 30 gets 1. Periods due at the same moment as the bill do not count.
    for (const Bill* period : periodsOf(bill)) count += period->due < bill.due && isUnpaid(*period);
    return count;
}

int BorrowerBillBook::repaidPeriods(const Bill& bill) const {
    int count = 0;
    for (const Bill* period : periodsOf(bill)) count += !isUnpaid(*period);
    return count;
}

nlohmann::json BorrowerBillBook::listPage(const std::string& key, const std::string& page) const {
    std::vector<const Bill*> chosen;
    for (const Bill& bill : bills_) {
        // An empty key keeps every bill; otherwise the match is a plain, case-sensitive substring
        // search.
        if (key.empty() || loanOf(bill).value("title", std::string()).find(key) != std::string::npos)
            chosen.push_back(&bill);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Bill* a, const Bill* b) { return a->due > b->due; });
    long pageNumber = 1;
    try {
        std::size_t used = 0;
        // stol throws on empty, non-numeric or out-of-range text, which the catch turns into page
        // 1. It also stops quietly at the first odd character, hence the check of used: "2x"
        // parses as 2 but uses one character of two, so it reads as page 1.
        pageNumber = std::stol(page, &used);
        if (used != page.size() || pageNumber < 1) pageNumber = 1;
    } catch (const std::exception&) {
        pageNumber = 1;
    }
    const auto size = static_cast<std::size_t>(file_.value("pageSize", 10));
    nlohmann::json rows = nlohmann::json::array();
    // With a page size of 10, page 2 starts at index 10 and ends before 20. Past the last bill the
    // rows stay empty while totalCount still gives all the matches.
    const std::size_t first = static_cast<std::size_t>(pageNumber - 1) * size;
    for (std::size_t i = first; i < chosen.size() && i < first + size; ++i) {
        const Bill& bill = *chosen[i];
        // chechPeriod is 0 for a repaid bill even when earlier periods of its loan are still
        // unpaid.
        rows.push_back({{"title", loanOf(bill).value("title", std::string())},
                        {"sign", bill.billId},
                        {"repayment_amount", bill.amount},
                        {"is_overdue", bill.overdue},
                        {"status", bill.status},
                        {"chechPeriod", isUnpaid(bill) ? earlierUnpaid(bill) : 0},
                        {"repayment_time", serverTime(bill.due)}});
    }
    return {{"page", rows}, {"totalCount", chosen.size()}};
}

nlohmann::json BorrowerBillBook::statement(const Bill& bill, const DemoAccount& account,
                                           const std::string& userName) const {
    const nlohmann::json& loan = loanOf(bill);
    nlohmann::json history = nlohmann::json::array();
    for (const Bill* period : periodsOf(bill)) {
        history.push_back({{"title", loan.value("title", std::string())},
                           {"current_pay_amount", period->amount},
                           {"status", period->status},
                           {"overdue_mark", period->overdue},
                           {"repayment_time", serverTime(period->due)}});
    }
    // The member is sent as null, not left out, when the bill is marked so; the history of periods
    // is sent either way.
    nlohmann::json detail = nullptr;
    if (!bill.detailNull) {
        detail = {{"user_name", userName},
                  {"bid_title", loan.value("title", std::string())},
                  {"loan_amount", loan.value("loan_amount", std::string())},
                  {"loan_principal_interest", loan.value("loan_principal_interest", std::string())},
                  {"loan_periods", loan.value("periods", nlohmann::json())},
                  {"apr", loan.value("apr", nlohmann::json())},
                  {"current_pay_amount", bill.amount},
                  {"has_payed_periods", repaidPeriods(bill)},
                  {"repayment_time", serverTime(bill.due)},
                  {"bill_number", bill.billNumber},
                  {"produce_bill_time", serverTime(bill.made)},
                  {"repayment_type", loan.value("repayment_type", std::string())},
                  {"user_balance", twoDecimals(account.availableBalance())},
                  {"user_amount", twoDecimals(account.accountAmount())}};
    }
    return {{"platformName", file_.value("platformName", std::string())},
            {"hotline", file_.value("hotline", std::string())},
            {"page", {{"page", history}}},
            {"billDetail", detail}};
}

nlohmann::json BorrowerBillBook::loanSummary(const Bill& bill) const {
    const nlohmann::json& loan = loanOf(bill);
    // The count may be stored as text or as a number, so it passes through numberOrText() first; a
    // loan without the member counts 0 periods.
    const int periods = std::stoi(numberOrText(loan.value("periods", nlohmann::json("0"))));
    // Late repayments count as paid too. A loan of 12 periods with 3 repaid gives "3" paid and "9"
    // remaining.
    const int paid = repaidPeriods(bill);
    return {{"borrowTitle", loan.value("title", std::string())},
            {"borrowAmount", loan.value("loan_amount", std::string())},
            {"interestSum", loan.value("loan_principal_interest", std::string())},
            {"borrowNum", std::to_string(periods)},
            {"annualRate", numberOrText(loan.value("apr", nlohmann::json())) + "%"},
            {"eachPayment", bill.amount},
            {"paidPeriods", std::to_string(paid)},
            {"remainPeriods", std::to_string(periods - paid)}};
}

void BorrowerBillBook::repay(const std::string& billId) {
    for (Bill& bill : bills_) {
        // The overdue mark, not the old status, picks between 2 and 1. A bill already repaid is
        // left alone, so a second call changes nothing. The money is the caller's concern.
        if (bill.billId == billId && isUnpaid(bill)) bill.status = bill.overdue != 0 ? 2 : 1;
    }
}

}  // namespace standin

/*
 * Answers both record lists with one class, whose kind picks the query's field names, the
 * account's array, the status filter and the shape of the reply. Rows are filtered by user, status
 * and day, then put in order, then cut into a page, so pages count matching rows only. The
 * account's own arrays are only read.
 */
#include "fund_records_operation.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>

#include "query_fields.h"
#include "server_time.h"
#include "service_reply.h"
#include "value_text.h"

namespace standin {

namespace {

// "yyyy-MM-dd" of a {"time": milliseconds} member in GMT+0800; empty without one.
std::string day(const nlohmann::json& row, const char* key) {
    const auto found = row.find(key);
    if (found == row.end() || !found->is_object() || !found->contains("time")) return {};
    const nlohmann::json& millis = (*found)["time"];
    if (!millis.is_number()) return {};
    const std::chrono::system_clock::time_point moment{std::chrono::milliseconds(millis.get<std::int64_t>())};
    // The first ten characters of the server's time text are the day, as in "2016-05-04".
    return serverTimeText(moment).substr(0, 10);
}

bool withinDays(const std::string& rowDay, const std::string& from, const std::string& to) {
    // Days written year first with leading zeros compare as text just as they do as dates:
    // "2016-09-30" is less than "2016-10-01". The bounds must have that form too. A row without a
    // day passes only when both bounds are empty.
    if (!from.empty() && (rowDay.empty() || rowDay < from)) return false;
    if (!to.empty() && (rowDay.empty() || rowDay > to)) return false;
    return true;
}

nlohmann::json page(const nlohmann::json& rows, const std::string& currPage) {
    nlohmann::json out = nlohmann::json::array();
    // Page 2 covers the indexes 10 to 19. The page number must be 1 or more, or the unsigned
    // subtraction would wrap.
    const std::size_t first = (pageNumber(currPage) - 1) * FundRecordsOperation::kPageSize;
    for (std::size_t i = first; i < rows.size() && i < first + FundRecordsOperation::kPageSize; ++i) {
        out.push_back(rows[i]);
    }
    return out;
}

bool rechargeStatusHolds(const nlohmann::json& row, const std::string& status) {
    // A row without "is_completed" counts as failed.
    const bool completed = row.value("is_completed", false);
    if (status == "2") return completed;
    if (status == "1") return !completed;
    return true;
}

bool withdrawalStatusHolds(const nlohmann::json& row, const std::string& type) {
    if (type.empty()) return true;
    // The row's status is turned into text first, so a stored -2 matches the query's "-2".
    return decimalOrText(row.value("status", nlohmann::json())) == type;
}

}  // namespace

void FundRecordsOperation::install(OperationRegistry& operations, Order order) {
    // The fixed order becomes a function that returns it, so both overloads end in the same
    // registration.
    install(operations, [order] { return order; });
}

void FundRecordsOperation::install(OperationRegistry& operations, const OrderSource& order) {
    operations.add(kRechargeCode, FundRecordsOperation(Kind::Recharges, order));
    operations.add(kWithdrawalCode, FundRecordsOperation(Kind::Withdrawals, order));
}

nlohmann::json FundRecordsOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const bool recharges = kind_ == Kind::Recharges;
    const std::string userId = query.value(recharges ? "userId" : "user_id");
    const std::string from = query.value(recharges ? "startDate" : "beginTime");
    const std::string to = query.value(recharges ? "endDate" : "endTime");
    const nlohmann::json& all =
        recharges ? account.fundRecords().recharges() : account.fundRecords().withdrawals();

    nlohmann::json chosen = nlohmann::json::array();
    for (const auto& row : all) {
        // An empty user id selects nothing rather than everybody's records. The row's id is
        // compared as text, so it may be stored as a number.
        if (userId.empty() || decimalOrText(row.value("user_id", nlohmann::json())) != userId) continue;
        const bool statusHolds = recharges ? rechargeStatusHolds(row, query.value("status"))
                                           : withdrawalStatusHolds(row, query.value("type"));
        if (statusHolds && withinDays(day(row, "time"), from, to)) chosen.push_back(row);
    }
    // The copy is reversed before paging, so the order spans all pages: of 25 matches, page 1 then
    // holds the ten oldest and page 3 the five newest. Reversing after the cut would only turn
    // each page around.
    if (order_() == Order::OldestFirst) std::reverse(chosen.begin(), chosen.end());
    nlohmann::json rows = page(chosen, query.value("currPage"));
    if (recharges) return ServiceReply::success({{"records", std::move(rows)}});
    return ServiceReply::success({{"records", {{"page", std::move(rows)}}}});
}

}  // namespace standin

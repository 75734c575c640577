/*
 * Answers one page of the demo lender's money movements in one direction. Each request gathers its
 * rows afresh: first those derived from the account's live records, then the seeded ones from the
 * data file, all in the shape flowRow gives. The whole list is sorted before a page is cut from
 * it, so live and seeded rows mix by time. Because the live rows are read at request time, a new
 * withdrawal or tender shows up on the next request.
 */
#include "account_flow_operation.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "query_fields.h"
#include "server_time.h"
#include "service_reply.h"

namespace standin {

namespace {

// "yyyy-MM-dd HH:mm" (GMT+0800) of a {"time": milliseconds} member; empty without one.
std::string minuteText(const nlohmann::json& row, const char* key) {
    // A record whose time is missing, null or not an object gives an empty text instead of
    // throwing; such a row sorts after all dated ones.
    const auto found = row.find(key);
    if (found == row.end() || !found->is_object()) return {};
    const auto millis = found->find("time");
    if (millis == found->end() || !millis->is_number()) return {};
    const std::chrono::system_clock::time_point moment{
        std::chrono::milliseconds(millis->get<std::int64_t>())};
    // Keeps the first 16 characters, the length of "yyyy-MM-dd HH:mm", which drops whatever
    // follows the minutes. Rows must share this form, as the sort compares them as text.
    return serverTimeText(moment).substr(0, 16);
}

nlohmann::json flowRow(const nlohmann::json& amount, const std::string& name, int operation,
                       const std::string& time, const std::string& summary) {
    return {
        {"amount", amount}, {"name", name}, {"operation", operation}, {"time", time}, {"summary", summary}};
}

void addIncome(DemoAccount& account, const std::string& userId, nlohmann::json& rows) {
    for (const auto& recharge : account.fundRecords().recharges()) {
        if (recharge.value("user_id", std::string()) != userId || !recharge.value("is_completed", false))
            continue;
        rows.push_back(flowRow(recharge.value("amount", nlohmann::json(0)), "充值",
                               AccountFlowOperation::kRecharge, minuteText(recharge, "completed_time"),
                               recharge.value("paymentGatewayName", std::string()) + "充值，订单号 " +
                                   recharge.value("order_no", std::string())));
    }
}

void addExpense(DemoAccount& account, const std::string& userId, nlohmann::json& rows) {
    for (const auto& withdrawal : account.fundRecords().withdrawals()) {
        // Read as raw JSON first, so that a missing, null or non-integer status skips the
        // withdrawal instead of throwing in the conversion. Negative numbers are skipped too,
        // while 0 and above are listed.
        const nlohmann::json status = withdrawal.value("status", nlohmann::json());
        if (withdrawal.value("user_id", std::string()) != userId || !status.is_number_integer() ||
            status.get<int>() < 0)
            continue;
        rows.push_back(flowRow(withdrawal.value("amount", nlohmann::json(0)), "提现",
                               AccountFlowOperation::kWithdrawal, minuteText(withdrawal, "time"),
                               "提现至" + withdrawal.value("bank_name", std::string())));
    }
    // Tenders are not matched against userId here; the caller has already turned away everyone but
    // the demo lender.
    for (const auto& tender : account.tenderRecords()) {
        const std::string borrowId = tender.value("borrowId", std::string());
        const nlohmann::json* bid = account.findBid(borrowId);
        // A tender whose bid is no longer found still gets its row, only with an empty title after
        // the prefix.
        const std::string title = bid ? bid->value("title", std::string()) : std::string();
        rows.push_back(flowRow(tender.value("invest_amount", nlohmann::json(0)), "投标 " + title,
                               AccountFlowOperation::kTender, minuteText(tender, "time"),
                               "投资借款标 " + borrowId));
    }
}

}  // namespace

void AccountFlowOperation::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 97.json (account flows)");
    // The id may be text or a number in the data. A number is dumped to its digits, so 7 becomes
    // "7" and compares equal to the query's text.
    const nlohmann::json& id = data.account().at("profile").at("id");
    operations.add(kCode,
                   AccountFlowOperation(file->second, id.is_string() ? id.get<std::string>() : id.dump()));
}

nlohmann::json AccountFlowOperation::operator()(const ServiceQuery& query, DemoAccount& account) const {
    const std::string userId = query.value("userId");
    if (userId != demoUserId_) return ServiceReply::failure(ServiceReply::kRefused, "请先登录");

    const std::string status = query.value("status");
    nlohmann::json rows = nlohmann::json::array();
    if (status == "1") addIncome(account, userId, rows);
    if (status == "2") addExpense(account, userId, rows);
    const auto records = data_.find("records");
    if (records != data_.end() && records->is_object()) {
        // The status text itself is the key into the seeded records, "1" or "2".
        const auto seeded = records->find(status);
        if (seeded != records->end() && seeded->is_array()) {
            for (const auto& row : *seeded) rows.push_back(row);
        }
    }
    // "yyyy-MM-dd HH:mm" orders as text; equal times keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
        // Strictly greater puts the newest first and keeps the ordering valid for equal times.
        // Among those, live rows stay ahead of seeded ones because they were pushed first.
        return a.value("time", std::string()) > b.value("time", std::string());
    });

    nlohmann::json list = nlohmann::json::array();
    // Relies on pageNumber giving at least 1. With 45 rows, page 3 starts at index 40 and lists 40
    // to 44; page 4 starts at 60 and stays empty.
    const std::size_t first = (pageNumber(query.value("currPage")) - 1) * kPageSize;
    for (std::size_t i = first; i < rows.size() && i < first + kPageSize; ++i) list.push_back(rows[i]);
    return ServiceReply::success({{"totalNum", rows.size()}, {"userAccountList", std::move(list)}});
}

}  // namespace standin

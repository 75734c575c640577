/*
 * Holds the recharges and withdrawals as two JSON arrays in memory. The constructor checks and
 * copies the starting rows without sorting them, and later records go in at the front, so the
 * arrays are newest first only if the starting rows are.
 */
#include "fund_records.h"

#include <stdexcept>

namespace standin {

namespace {

nlohmann::json records(const nlohmann::json& rows, const char* what) {
    bool fits = rows.is_array();
    // A value that is no array can be looped over too, but fits is already false by then. An empty
    // array passes.
    for (const auto& row : rows) fits = fits && row.is_object();
    if (!fits)
        throw std::runtime_error(std::string("account data: \"") + what + "\" must be an array of objects");
    return rows;
}

nlohmann::json timeObjectAt(std::int64_t millis) {
    return {{"time", millis}};
}

}  // namespace

FundRecords::FundRecords(const nlohmann::json& recharges, const nlohmann::json& withdrawals)
    : recharges_(records(recharges, "rechargeRecords")),
      withdrawals_(records(withdrawals, "withdrawalRecords")) {}

nlohmann::json FundRecords::rechargeRecord(const std::string& userId, const std::string& orderNo,
                                           double amount, const std::string& gateway, std::int64_t timeMillis,
                                           std::optional<std::int64_t> completedMillis) {
    // The settlement time sets two members together: with one, "is_completed" is true and
    // "completed_time" an object; without, they are false and null.
    return {{"user_id", userId},
            {"time", timeObjectAt(timeMillis)},
            {"paymentGatewayName", gateway},
            {"amount", amount},
            {"is_completed", completedMillis.has_value()},
            {"completed_time", completedMillis ? timeObjectAt(*completedMillis) : nlohmann::json()},
            {"order_no", orderNo}};
}

void FundRecords::addRecharge(nlohmann::json record) {
    // The other rows move back by one, so a reference to a row taken earlier must not be used
    // after this.
    recharges_.insert(recharges_.begin(), std::move(record));
}

void FundRecords::addWithdrawal(nlohmann::json record) {
    withdrawals_.insert(withdrawals_.begin(), std::move(record));
}

}  // namespace standin

/*
 * Turns the relative months of two data files into calendar months at the moment of each request,
 * so a server left running moves on with the calendar. Both operations check the lender's id, let
 * dated build the rows and wrap them in their own reply shape. The registered handlers hold a copy
 * of the object, which lets install build it as a temporary.
 */
#include "monthly_figures_operations.h"

#include <ctime>
#include <stdexcept>

#include "data_files.h"
#include "service_reply.h"

namespace standin {

namespace {

// Months since year 0 of the moment's month in GMT+0800.
long monthIndex(std::chrono::system_clock::time_point moment) {
    // Adding eight hours before the UTC conversion gives the GMT+0800 date whatever the machine's
    // time zone: 20:00 UTC on 31 January already counts as February.
    constexpr std::time_t kEastOfGmt = 8 * 60 * 60;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment) + kEastOfGmt;
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    // January counts as 0, so March 2024 is 2024 * 12 + 2 = 24290, and subtracting months crosses
    // years without special cases.
    return (fields.tm_year + 1900L) * 12 + fields.tm_mon;
}

}  // namespace

MonthlyFiguresOperations::MonthlyFiguresOperations(nlohmann::json statistics, nlohmann::json income,
                                                   std::string demoUserId, Now now)
    : statistics_(std::move(statistics)),
      income_(std::move(income)),
      demoUserId_(std::move(demoUserId)),
      now_(std::move(now)) {}

void MonthlyFiguresOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    MonthlyFiguresOperations(dataFile(data, kStatistics), dataFile(data, kIncome),
                             profile.value("id", std::string()))
        .addTo(operations);
}

void MonthlyFiguresOperations::addTo(OperationRegistry& operations) const {
    const MonthlyFiguresOperations self = *this;
    operations.add(kStatistics,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.statistics(query); });
    operations.add(kIncome, [self](const ServiceQuery& query, DemoAccount&) { return self.income(query); });
}

nlohmann::json MonthlyFiguresOperations::dated(const nlohmann::json& data, bool withYear) const {
    const long current = monthIndex(now_());
    nlohmann::json rows = nlohmann::json::array();
    const auto months = data.find("months");
    if (months == data.end() || !months->is_array()) return rows;
    // Each row is a copy, so erasing "monthsAgo" leaves the stored data ready for the next
    // request.
    for (nlohmann::json row : *months) {
        if (!row.is_object()) continue;
        const long index = current - row.value("monthsAgo", 0L);
        row.erase("monthsAgo");
        // From 24290, three months ago is 24287: remainder 11 gives month 12, and the division
        // gives year 2023.
        row["month"] = index % 12 + 1;
        if (withYear) row["year"] = std::to_string(index / 12);
        rows.push_back(std::move(row));
    }
    return rows;
}

nlohmann::json MonthlyFiguresOperations::statistics(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    return ServiceReply::success({{"list", dated(statistics_, false)}});
}

nlohmann::json MonthlyFiguresOperations::income(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("id") != demoUserId_) return notTheLender();
    return ServiceReply::success({{"page", {{"page", dated(income_, true)}}}});
}

}  // namespace standin

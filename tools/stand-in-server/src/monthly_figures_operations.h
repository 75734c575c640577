#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo lender's month-by-month figures over the last twelve months,
// answered for the demo lender's "id" only. The data files name each month by
// how many months before the current one (GMT+0800) it lies ("monthsAgo"), so
// the figures stay on the screens' twelve pages whenever the server runs:
// - 61, investment statistics: data/61.json's "months" as "list" entries with
//   their calendar "month" (1 to 12; no year, as the server sends them).
// - 96, referral income: data/96.json's "months" as the rows of "page" →
//   "page", each with its "year" and "month".
class MonthlyFiguresOperations {
  public:
    static constexpr const char* kStatistics = "61";
    static constexpr const char* kIncome = "96";
    using Now = std::function<std::chrono::system_clock::time_point()>;

    MonthlyFiguresOperations(nlohmann::json statistics, nlohmann::json income, std::string demoUserId,
                             Now now = std::chrono::system_clock::now);

    // Registers 61 and 96 over their data files and the demo lender.
    // Throws std::runtime_error when one of the files is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json statistics(const ServiceQuery& query) const;
    nlohmann::json income(const ServiceQuery& query) const;

  private:
    // The data's "months" with "monthsAgo" replaced by the calendar "month"
    // (and, with `withYear`, its "year" as text).
    nlohmann::json dated(const nlohmann::json& data, bool withYear) const;

    nlohmann::json statistics_;
    nlohmann::json income_;
    std::string demoUserId_;
    Now now_;
};

}  // namespace standin

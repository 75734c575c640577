#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "creditor_right_book.h"
#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// 43, the demo lender ("id") applies to transfer one of its investments in
// collection ("invest_id", a row of 42.json) as a creditor right. Checked in
// this order: the investment is the lender's and not being or already
// transferred (42's "transfer_status" 0, and not applied for earlier in the
// run), a title that is not blank, "transferBP" a positive amount of at most
// two decimals no higher than the principal still to collect, "transferWay"
// 1 (directed) or 2 (auction), "transferPeriods" 1 to 5 days and, directed,
// an "assigneeName". Accepted, the book gets a transfer in audit (status 0)
// at the head of its list, so the next 45 shows it, and the investment is
// being transferred (1) in the next 42, as the receivables list the form
// reloads after an application shows it.
class TransferApplicationOperation {
  public:
    static constexpr const char* kCode = "43";
    static constexpr const char* kReceivables = "42";
    // Milliseconds since 1970 (the wall clock unless a test gives its own).
    using Now = std::function<std::int64_t()>;

    // What 42 says of one investment.
    struct Investment {
        std::string title;
        int transferStatus = 0;
        // Receivable less received.
        double principalToCollect = 0;
    };

    TransferApplicationOperation(std::shared_ptr<CreditorRightBook> book, std::string demoUserId,
                                 std::map<int, Investment> investments, Now now = nullptr);

    // Registers 43 over `book`, with the demo lender's investments of
    // 42.json, and 42 as that file answers it with the investments applied
    // for since. Throws std::runtime_error when that file has no rows for the
    // demo lender.
    static void install(OperationRegistry& operations, std::shared_ptr<CreditorRightBook> book,
                        const DataFiles& data);

    nlohmann::json operator()(const ServiceQuery& query, DemoAccount& account) const;
    // A reply of 42 with the investments applied for in this run being
    // transferred.
    nlohmann::json receivables(nlohmann::json reply) const;

  private:
    std::shared_ptr<CreditorRightBook> book_;
    std::string demoUserId_;
    std::map<int, Investment> investments_;
    Now now_;
    // Investments applied for in this run; shared by the handler's copies.
    std::shared_ptr<std::set<int>> applied_ = std::make_shared<std::set<int>>();
};

}  // namespace standin

#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data_files.h"
#include "demo_account.h"

namespace standin {

// The demo borrower's bills (data/87.json): the periods of its three loans,
// bills 7001-7016. A repayment changes a bill for the rest of the run, and the
// list (87), the detail (88) and the loan summary (38) all read the book as
// it stands.
class BorrowerBillBook {
  public:
    struct Bill {
        std::string billId;
        std::string loan;
        // Milliseconds since 1970: due, and when the bill was made.
        std::int64_t due = 0;
        std::int64_t made = 0;
        std::string amount;
        // -1 unpaid, -2 unpaid and overdue, 1 repaid, 2 repaid late.
        int status = -1;
        int overdue = 0;
        std::string billNumber;
        // The detail is sent as null for this bill.
        bool detailNull = false;
    };

    // Throws std::runtime_error when data/87.json is missing or malformed.
    static std::shared_ptr<BorrowerBillBook> load(const DataFiles& data);

    const Bill* find(const std::string& billId) const;
    static bool isUnpaid(const Bill& bill) { return bill.status == -1 || bill.status == -2; }
    // The amount due, read from its text.
    static double amountDue(const Bill& bill);
    // The unpaid periods of the bill's loan due before it.
    int earlierUnpaid(const Bill& bill) const;

    // 87's "page": the bills whose loan title holds `key`, newest due first,
    // page `page` (from 1; anything else reads as 1) of pageSize.
    nlohmann::json listPage(const std::string& key, const std::string& page) const;
    // 88's members for the bill, with the account's live balances.
    nlohmann::json statement(const Bill& bill, const DemoAccount& account, const std::string& userName) const;
    // 38's eight texts for the loan behind the bill.
    nlohmann::json loanSummary(const Bill& bill) const;

    // The bill repaid (status 1, or 2 when it was overdue).
    void repay(const std::string& billId);

  private:
    BorrowerBillBook(nlohmann::json file, std::vector<Bill> bills);
    const nlohmann::json& loanOf(const Bill& bill) const;
    std::vector<const Bill*> periodsOf(const Bill& bill) const;
    int repaidPeriods(const Bill& bill) const;

    nlohmann::json file_;
    std::vector<Bill> bills_;
};

}  // namespace standin

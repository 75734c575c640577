#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One bill of the borrower's loan as the bill detail's "billDetail" sends it.
// Money stays text as it came (a number is held in its text form).
class BillDetail {
  public:
    // A missing or null object gives the empty bill.
    static BillDetail fromReply(const kit::Value& billDetail);

    std::string userName;
    std::string bidTitle;
    std::string loanAmount;
    std::string loanPrincipalInterest;
    std::int64_t loanPeriods = 0;
    double apr = 0;
    std::string currentPayAmount;
    std::int64_t hasPayedPeriods = 0;
    std::int64_t remainPeriods = 0;
    // "yyyy-MM-dd"; empty when the server sent no date.
    std::string repaymentTime;
    std::string billNumber;
    std::string produceBillTime;
    std::string repaymentType;
    // The available balance and the account total, as text.
    std::string userBalance;
    std::string userAmount;
};

}  // namespace mw

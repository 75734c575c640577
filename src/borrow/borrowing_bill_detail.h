#pragma once

#include <string>
#include <vector>

#include "borrow/bill_detail.h"
#include "borrow/history_repayment.h"
#include "kit/foundation/json.h"

namespace mw {

// A bill as one successful load of the bill detail delivers it.
class BorrowingBillDetail {
  public:
    static BorrowingBillDetail fromReply(const kit::Value& reply);

    std::string platformName;
    std::string hotline;
    // Empty when the reply has no "billDetail" or it is null.
    BillDetail billDetail;
    std::vector<HistoryRepayment> historyArrays;
};

}  // namespace mw

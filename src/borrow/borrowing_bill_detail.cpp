/*
 * Assembles a bill from one reply, leaving the nested parts to their own readers.
 */
#include "borrow/borrowing_bill_detail.h"

#include "net/reply.h"

namespace mw {

BorrowingBillDetail BorrowingBillDetail::fromReply(const kit::Value& reply) {
    BorrowingBillDetail detail;
    detail.hotline = displayText(reply["hotline"]);
    detail.platformName = displayText(reply["platformName"]);
    // The history rows sit in a "page" member inside the outer "page".
    detail.historyArrays = HistoryRepayment::fromRows(reply["page"]["page"]);
    detail.billDetail = BillDetail::fromReply(reply["billDetail"]);
    return detail;
}

}  // namespace mw

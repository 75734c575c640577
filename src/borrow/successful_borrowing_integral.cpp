/*
 * Turns one reply row into a points record, with the score kept as text and the audit time passed
 * through pointDateText.
 */
#include "borrow/successful_borrowing_integral.h"

#include "borrow/point_date_text.h"
#include "net/reply.h"

namespace mw {

SuccessfulBorrowingIntegral SuccessfulBorrowingIntegral::fromRow(const kit::Value& row) {
    SuccessfulBorrowingIntegral entry;
    entry.title = displayText(row["title"]);
    entry.bidNo = displayText(row["bid_no"]);
    entry.score = displayText(row["score"]);
    entry.auditTime = pointDateText(row["audit_time"]);
    return entry;
}

}  // namespace mw

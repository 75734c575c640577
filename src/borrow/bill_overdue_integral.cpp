/*
 * Turns one row of the reply into an entry; the score is the only number, and the date has its own
 * formatter.
 */
#include "borrow/bill_overdue_integral.h"

#include "borrow/point_date_text.h"
#include "net/reply.h"

namespace mw {

BillOverdueIntegral BillOverdueIntegral::fromRow(const kit::Value& row) {
    BillOverdueIntegral entry;
    entry.title = displayText(row["title"]);
    entry.bidNo = displayText(row["bid_no"]);
    entry.score = replyInt(row["score"]);
    entry.auditTime = pointDateText(row["audit_time"]);
    entry.period = displayText(row["period"]);
    return entry;
}

}  // namespace mw

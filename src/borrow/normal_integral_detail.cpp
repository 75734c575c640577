/*
 * Turns one row of the points reply into a record of display texts, with the score kept as a
 * number and the audit time cut to its day.
 */
#include "borrow/normal_integral_detail.h"

#include "borrow/point_date_text.h"
#include "net/reply.h"

namespace mw {

NormalIntegralDetail NormalIntegralDetail::fromRow(const kit::Value& row) {
    NormalIntegralDetail entry;
    entry.title = displayText(row["title"]);
    entry.bidNo = displayText(row["bid_no"]);
    entry.period = displayText(row["period"]);
    entry.score = replyInt(row["score"]);
    entry.auditTime = pointDateText(row["audit_time"]);
    return entry;
}

}  // namespace mw

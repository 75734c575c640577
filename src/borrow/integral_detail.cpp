/*
 * Reads one reply row into an audit-points entry; the audit list hands fromRow to rowsOf to
 * convert a page's rows.
 */
#include "borrow/integral_detail.h"

#include "borrow/point_date_text.h"
#include "net/reply.h"

namespace mw {

IntegralDetail IntegralDetail::fromRow(const kit::Value& row) {
    IntegralDetail entry;
    entry.auditItemName = displayText(row["audit_item_name"]);
    entry.score = replyInteger(row["score"]);
    entry.auditTime = pointDateText(row["audit_time"]);
    entry.suggestion = displayText(row["suggestion"]);
    return entry;
}

}  // namespace mw

/*
 * Turns one element of the records list into an ApplyRecord through the shared reply readers; the
 * audit time sits one level deeper, under "time" inside "audit_time".
 */
#include "borrow/apply_record.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

ApplyRecord ApplyRecord::fromListItem(const kit::Value& item) {
    ApplyRecord record;
    record.rowId = replyInteger(item["id"]);
    record.amount = replyDouble(item["amount"]);
    record.time = serverTimeText(item["time"], "yyyy-MM-dd");
    record.status = replyInt(item["status"]);
    record.reason = displayText(item["reason"]);
    record.auditTime = replyText(item["audit_time"]["time"]);
    return record;
}

}  // namespace mw

/*
 * Turns one row of the reply into a BlackList entry, cutting its time object down to the day and
 * reading both ids as integers.
 */
#include "account/black_list.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

BlackList BlackList::fromRow(const kit::Value& row) {
    BlackList entry;
    entry.rowId = replyInt(row["id"]);
    entry.blacklistName = displayText(row["blacklist_name"]);
    entry.time = serverTimeText(row["time"], "yyyy-MM-dd");
    entry.reason = displayText(row["reason"]);
    entry.bidId = replyInt(row["bid_id"]);
    return entry;
}

}  // namespace mw

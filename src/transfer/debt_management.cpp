/*
 * Turns one row of a list reply into a record, reading its members independently of one another.
 */
#include "transfer/debt_management.h"

#include "kit/foundation/date_format.h"
#include "net/reply.h"

namespace mw {

DebtManagement DebtManagement::fromRow(const kit::Value& row, std::string_view timeKey, bool withSignId) {
    DebtManagement record;
    const kit::Value time = row[timeKey];
    if (!time.isNull()) {
        // Milliseconds become the seconds formatDate takes: 86400000 gives 86400.0, one day after
        // the epoch.
        const double seconds = replyDouble(time["time"]) / 1000.0;
        record.endTime = kit::formatDate(seconds, "MM-dd", kit::TimeZone::device());
        // The year is part of the key, so March of two different years makes two sections.
        record.time1 = kit::formatDate(seconds, "yyyy年MM月", kit::TimeZone::device());
    }
    record.titleName = displayText(row["title"]);
    record.status = static_cast<std::int32_t>(replyInteger(row["status"]));
    record.type = static_cast<std::int32_t>(replyInteger(row["type"]));
    record.transferPrice = replyDouble(row["transfer_price"]);
    record.maxOfferPrice = replyDouble(row["max_price"]);
    if (withSignId) record.signId = displayText(row["signId"]);
    record.sign = displayText(row["sign"]);
    record.bidName = displayText(row["name"]);
    return record;
}

}  // namespace mw

/*
 * Turns one entry of a records reply into display text, which the record cells then show without
 * further formatting.
 */
#include "invest/tender_records.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

TenderRecords TenderRecords::fromRecord(const kit::Value& record) {
    TenderRecords row;
    row.userName = displayText(record["name"]);
    row.tendAmount = displayText(record["invest_amount"]);
    row.time = serverTimeText(record["time"], "yyyy-MM-dd");
    return row;
}

}  // namespace mw

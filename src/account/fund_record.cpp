/*
 * Reads one movement of money from a reply row. The row's single server time is formatted twice,
 * once for the row and once for its month title, so the two cannot disagree about the month.
 */
#include "account/fund_record.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

FundRecord FundRecord::fromRecord(const kit::Value& record) {
    FundRecord model;
    model.amount = replyDouble(record["amount"]);
    // The 24-hour clock: the time carries no AM/PM mark.
    model.time = serverTimeText(record["time"], "MM-dd HH:mm:ss");
    model.time1 = serverTimeText(record["time"], "yyyy年MM月");
    model.name = displayText(record["name"]);
    model.type = replyInteger(record["type"]);
    model.balance = replyDouble(record["balance"]);
    model.userBalance = replyDouble(record["user_balance"]);
    model.freeze = replyDouble(record["freeze"]);
    model.recieveAmount = replyDouble(record["recieve_amount"]);
    return model;
}

}  // namespace mw

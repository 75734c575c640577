#include "account/fund_record.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

FundRecord FundRecord::fromRecord(const kit::Value& record) {
    FundRecord model;
    model.amount = kit::doubleValue(record["amount"]);
    // The 24-hour clock: the time carries no AM/PM mark.
    model.time = serverTimeText(record["time"], "MM-dd HH:mm:ss");
    model.time1 = serverTimeText(record["time"], "yyyy年MM月");
    model.name = displayText(record["name"]);
    model.type = kit::integerValue(record["type"]);
    model.balance = kit::doubleValue(record["balance"]);
    model.userBalance = kit::doubleValue(record["user_balance"]);
    model.freeze = kit::doubleValue(record["freeze"]);
    model.recieveAmount = kit::doubleValue(record["recieve_amount"]);
    return model;
}

}  // namespace mw

/*
 * Turns one JSON record into a withdrawal's texts and status code. The time field feeds both the
 * row's short day and the fold's full date, while payTime has a field of its own.
 */
#include "funds/withdraw_records.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

WithdrawRecords WithdrawRecords::fromRecord(const kit::Value& record) {
    WithdrawRecords model;
    model.withdrawMoney = displayText(record["amount"]);
    model.withdrawStatus = replyInt(record["status"]);
    model.withdrawTime = serverTimeText(record["time"], "MM-dd");
    model.payTime = serverTimeText(record["pay_time"], "yyyy-MM-dd");
    model.auditTime = serverTimeText(record["time"], "yyyy-MM-dd");
    model.bankName = displayText(record["bank_name"]);
    model.cardNum = displayText(record["account"]);
    return model;
}

}  // namespace mw

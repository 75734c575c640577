#include "account/financial_complete.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

FinancialComplete FinancialComplete::fromRow(const kit::Value& row) {
    FinancialComplete record;
    record.title = displayText(row["title"]);
    record.bidId = replyInteger(row["bid_id"]);
    record.investAmount = replyDouble(row["invest_amount"]);
    record.bidAmount = replyDouble(row["bid_amount"]);
    record.hasReceivedAmount = replyDouble(row["has_received_amount"]);
    record.apr = replyInt(row["apr"]);
    record.receivingAmount = replyDouble(row["receiving_amount"]);
    record.remainingAmount = record.receivingAmount - record.hasReceivedAmount;
    record.overduePaybackPeriod = replyInt(row["overdue_payback_period"]);
    // A time object without a readable "time" gives an empty date rather
    // than the first day of 1970.
    const kit::Value lastRepay = row["last_repay_time"];
    if (lastRepay.isObject()) record.repaymentTime = serverTimeText(lastRepay, "MM/dd");
    return record;
}

}  // namespace mw

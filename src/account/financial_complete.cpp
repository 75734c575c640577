#include "account/financial_complete.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

FinancialComplete FinancialComplete::fromRow(const kit::Value& row) {
    FinancialComplete record;
    record.title = displayText(row["title"]);
    record.bidId = kit::integerValue(row["bid_id"]);
    record.investAmount = kit::doubleValue(row["invest_amount"]);
    record.bidAmount = kit::doubleValue(row["bid_amount"]);
    record.hasReceivedAmount = kit::doubleValue(row["has_received_amount"]);
    record.apr = kit::intValue(row["apr"]);
    record.receivingAmount = kit::doubleValue(row["receiving_amount"]);
    record.remainingAmount = record.receivingAmount - record.hasReceivedAmount;
    record.overduePaybackPeriod = kit::intValue(row["overdue_payback_period"]);
    // A time object without a readable "time" gives an empty date rather
    // than the first day of 1970.
    const kit::Value lastRepay = row["last_repay_time"];
    if (lastRepay.isObject()) record.repaymentTime = serverTimeText(lastRepay, "MM/dd");
    return record;
}

}  // namespace mw

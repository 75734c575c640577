/*
 * Turns one month's entry of the statistics reply into a record, reading the bid count as an
 * integer and keeping the other five figures as text that the screen appends to its captions.
 */
#include "account/financial_statistics.h"

#include "account/reply_figure.h"
#include "net/reply.h"

namespace mw {

FinancialStatistics FinancialStatistics::fromEntry(const kit::Value& entry) {
    FinancialStatistics record;
    record.bidNum = replyInteger(entry["invest_count"]);
    record.avgBorrowAmount = replyFigure(entry["average_loan_amount"]);
    record.avgDeadline = replyFigure(entry["average_invest_month"]);
    record.avgbidAmount = replyFigure(entry["average_invest_amount"]);
    record.bidAmountSum = replyFigure(entry["invest_amount"]);
    record.avgReturnRate = replyFigure(entry["invest_fee_back"]);
    return record;
}

}  // namespace mw

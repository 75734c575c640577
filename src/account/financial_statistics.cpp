#include "account/financial_statistics.h"

#include "net/reply.h"

namespace mw {

namespace {

std::string figure(const kit::Value& value) {
    return replyText(value).value_or("0");
}

}  // namespace

FinancialStatistics FinancialStatistics::fromEntry(const kit::Value& entry) {
    FinancialStatistics record;
    record.bidNum = kit::integerValue(entry["invest_count"]);
    record.avgBorrowAmount = figure(entry["average_loan_amount"]);
    record.avgDeadline = figure(entry["average_invest_month"]);
    record.avgbidAmount = figure(entry["average_invest_amount"]);
    record.bidAmountSum = figure(entry["invest_amount"]);
    record.avgReturnRate = figure(entry["invest_fee_back"]);
    return record;
}

}  // namespace mw

/*
 * Reads one raw bid item into an Investment, field by field, through the reply helpers, and words
 * the period unit codes.
 */
#include "screen/investment.h"

#include "net/reply.h"

namespace mw {

std::string periodUnitText(const std::string& unitCode) {
    if (unitCode == "0") return "个月";
    if (unitCode == "-1") return "年";
    return "天";
}

std::shared_ptr<Investment> Investment::fromListItem(const kit::Value& item) {
    auto bid = kit::make<Investment>();
    bid->title = displayText(item["title"]);
    // One member is read twice: as text for display, and as the number isFullySubscribed()
    // compares with 100.
    bid->progressStr = displayText(item["loan_schedule"]);
    bid->progress = replyDouble(item["loan_schedule"]);
    bid->amount = replyDouble(item["amount"]);
    bid->rate = replyDouble(item["apr"]);
    bid->time = displayText(item["period"]);
    bid->unitstr = displayText(item["period_unit"]);
    bid->borrowId = displayText(item["id"]);
    bid->repayTypeStr = displayText(item["repay_name"]);
    if (const kit::Json* time = item["time"].json()) bid->createBidTime = *time;
    bid->investedMoney = replyDouble(item["has_invested_amount"]);
    // Needs amount and investedMoney read first: 10000 asked and 2500 invested leave 7500.
    bid->surplusMoney = bid->amount - bid->investedMoney;
    return bid;
}

}  // namespace mw

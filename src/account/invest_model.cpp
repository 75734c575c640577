#include "account/invest_model.h"

#include <cmath>

#include "net/reply.h"

namespace mw {
namespace {

// The value as the row gave it when it is a number or text; null otherwise, so
// that a row without the key shows nothing.
kit::Json amount(const kit::Value& value) {
    return value.isNumber() || value.isString() ? value.copy() : kit::Json();
}

// Principal plus interest, added in double and kept to the cent: the two are
// money with two decimals, and a plain sum would show binary noise
// (1000.1 + 0.2 as 1000.3000000000001).
kit::Json receivedTotal(const kit::Value& corpus, const kit::Value& interest) {
    if (amount(corpus).is_null() && amount(interest).is_null()) return kit::Json();
    const double sum = kit::doubleValue(corpus) + kit::doubleValue(interest);
    return std::round(sum * 100) / 100;
}

}  // namespace

InvestModel InvestModel::fromRow(const kit::Value& row, std::int64_t tab) {
    InvestModel model;
    switch (tab) {
        case kTenderRecords:
            model.name = displayText(row["title"]);
            model.investTime = displayText(row["time"]);
            model.investAmount = amount(row["invest_amount"]);
            model.waitInterest = amount(row["interest_amount"]);
            break;
        case kBeingRepaid:
            model.investId = replyInteger(row["investId"]);
            model.name = displayText(row["title"]);
            model.investAmount = amount(row["amount"]);
            model.waitInterest = amount(row["total_amount"]);
            model.returnedTime = displayText(row["time"]);
            model.receiveTime = displayText(row["receive_time"]);
            model.period = replyInteger(row["period"]);
            model.periodUnit = replyInteger(row["period_unit"]);
            break;
        case kRepaid:
            model.name = displayText(row["title"]);
            model.investAmount = amount(row["amount"]);
            model.returnedTime = displayText(row["receive_time"]);
            model.receiveInterest = receivedTotal(row["received_corpus"], row["received_interest"]);
            model.receiveTime = displayText(row["time"]);
            model.period = replyInteger(row["period"]);
            model.periodUnit = replyInteger(row["period_unit"]);
            break;
        default:
            break;
    }
    return model;
}

}  // namespace mw

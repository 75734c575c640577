/*
 * Turns one reply row into a tender's points record; unlike the borrowing points, the score is
 * read as a number here.
 */
#include "borrow/successful_tender_integral.h"

#include "borrow/point_date_text.h"
#include "net/reply.h"

namespace mw {

SuccessfulTenderIntegral SuccessfulTenderIntegral::fromRow(const kit::Value& row) {
    SuccessfulTenderIntegral entry;
    entry.title = displayText(row["title"]);
    entry.bidNo = displayText(row["bid_no"]);
    entry.score = replyInt(row["score"]);
    entry.investTime = pointDateText(row["invest_time"]);
    entry.name = displayText(row["name"]);
    return entry;
}

}  // namespace mw

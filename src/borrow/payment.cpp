/*
 * Builds one Payment from a row of the bid list, passing every key through a converter so that the
 * cell can show the fields as they are.
 */
#include "borrow/payment.h"

#include "borrow/bid_period.h"
#include "common/server_time_text.h"
#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

Payment Payment::fromBidListRow(const kit::Value& row) {
    Payment payment;
    payment.title = displayText(row["title"]);
    payment.paymentId = replyInteger(row["id"]);
    payment.smallImageFilename = imageAddress(row["small_image_filename"]);
    payment.amount = replyDouble(row["amount"]);
    // Unit and length are copied from one BidPeriod, so they cannot disagree.
    const BidPeriod period = BidPeriod::fromRow(row);
    payment.periodUnit = period.periodUnit;
    payment.period = period.period;
    payment.repaymentTime = serverTimeText(row["repayment_time"], "yyyy-MM-dd");
    payment.status = replyInteger(row["status"]);
    return payment;
}

}  // namespace mw

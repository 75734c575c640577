/*
 * Turns one JSON row of a waiting-bids reply into a Tender, with one factory per reply, each value
 * passing through a reader so that the object holds display text, plain numbers and a picture
 * address.
 */
#include "screen/tender.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

Tender Tender::fromBidListRow(const kit::Value& row) {
    Tender tender;
    tender.title = displayText(row["title"]);
    tender.tenderId = replyInteger(row["id"]);
    tender.loanSchedule = replyDouble(row["loan_schedule"]);
    tender.productItemCount = replyInteger(row["product_item_count"]);
    tender.userItemCountTrue = replyInteger(row["user_item_count_false"]);
    tender.smallImageFilename = imageAddress(row["small_image_filename"]);
    return tender;
}

Tender Tender::fromFullScaleRow(const kit::Value& row) {
    Tender tender;
    tender.title = displayText(row["title"]);
    // This reply names the id "bid_id", the other "id"; the picture's key differs too.
    tender.tenderId = replyInteger(row["bid_id"]);
    tender.productItemCount = replyInteger(row["product_item_count"]);
    tender.userItemCountTrue = replyInteger(row["user_item_count_true"]);
    tender.loanSchedule = replyDouble(row["loan_schedule"]);
    tender.smallImageFilename = imageAddress(row["image_filename"]);
    return tender;
}

}  // namespace mw

/*
 * Turns one row of a reply into an Auditing record, reading text and counts through the shared
 * reply helpers and passing the picture's file name through imageAddress.
 */
#include "borrow/auditing.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

Auditing Auditing::fromBidListRow(const kit::Value& row) {
    Auditing auditing;
    auditing.title = displayText(row["title"]);
    auditing.auditingId = replyInteger(row["id"]);
    auditing.productItemCount = replyInteger(row["product_item_count"]);
    auditing.userItemCountTrue = replyInteger(row["user_item_count_false"]);
    auditing.smallImageFilename = imageAddress(row["small_image_filename"]);
    return auditing;
}

}  // namespace mw

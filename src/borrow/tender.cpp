/*
 * Builds the same record from two kinds of row that name some of their keys differently. The id
 * comes from "id" or "bid_id", the picture from "small_image_filename" or "image_filename".
 */
#include "borrow/tender.h"

#include "common/image_address.h"
#include "net/reply.h"

namespace mw {

Tender Tender::fromBidListRow(const kit::Value& row) {
    Tender tender;
    tender.title = displayText(row["title"]);
    tender.tenderId = kit::integerValue(row["id"]);
    tender.loanSchedule = kit::doubleValue(row["loan_schedule"]);
    tender.productItemCount = kit::integerValue(row["product_item_count"]);
    tender.userItemCountTrue = kit::integerValue(row["user_item_count_false"]);
    tender.smallImageFilename = imageAddress(row["small_image_filename"]);
    return tender;
}

// A row has to go to the reader meant for its list, as the other one would look for the id and the
// picture under keys this row may not have.
Tender Tender::fromFullScaleRow(const kit::Value& row) {
    Tender tender;
    tender.title = displayText(row["title"]);
    tender.tenderId = kit::integerValue(row["bid_id"]);
    tender.productItemCount = kit::integerValue(row["product_item_count"]);
    tender.userItemCountTrue = kit::integerValue(row["user_item_count_true"]);
    tender.loanSchedule = kit::doubleValue(row["loan_schedule"]);
    tender.smallImageFilename = imageAddress(row["image_filename"]);
    return tender;
}

}  // namespace mw

#include "borrow/tender.h"

#include "common/image_address.h"
#include "net/reply.h"

namespace mw {

Tender Tender::fromRecord(const kit::Value& record) {
    Tender tender;
    tender.title = displayText(record["title"]);
    tender.tenderId = kit::integerValue(record["bid_id"]);
    tender.productItemCount = kit::integerValue(record["product_item_count"]);
    tender.userItemCountTrue = kit::integerValue(record["user_item_count_true"]);
    tender.loanSchedule = kit::doubleValue(record["loan_schedule"]);
    tender.smallImageFilename = imageAddress(record["image_filename"]);
    return tender;
}

}  // namespace mw

#include "borrow/auditing.h"

#include "common/image_address.h"
#include "net/reply.h"

namespace mw {

Auditing Auditing::fromBidListRow(const kit::Value& row) {
    Auditing auditing;
    auditing.title = displayText(row["title"]);
    auditing.auditingId = kit::integerValue(row["id"]);
    auditing.productItemCount = kit::integerValue(row["product_item_count"]);
    auditing.userItemCountTrue = kit::integerValue(row["user_item_count_false"]);
    auditing.smallImageFilename = imageAddress(row["small_image_filename"]);
    return auditing;
}

}  // namespace mw

/*
 * Reads one coupon from a server reply into plain fields and cuts its end date out.
 */
#include "invest/raise_interest_model.h"

#include "net/reply.h"

namespace mw {

std::shared_ptr<RaiseInterestModel> RaiseInterestModel::fromReply(const kit::Value& item) {
    auto coupon = kit::make<RaiseInterestModel>();
    coupon->userId = displayText(item["user_id"]);
    coupon->interestId = displayText(item["id"]);
    coupon->activeNo = displayText(item["active_no"]);
    coupon->startTime = displayText(item["start_time"]);
    coupon->endTime = displayText(item["end_time"]);
    coupon->status = replyInt(item["status"]);
    coupon->type = replyInt(item["type"]);
    return coupon;
}

// "2016-06-30 23:59:59" gives "2016-06-30". Without a blank, find returns npos and substr keeps
// the whole text; an empty text stays empty.
std::string RaiseInterestModel::endDate() const {
    return endTime.substr(0, endTime.find(' '));
}

}  // namespace mw

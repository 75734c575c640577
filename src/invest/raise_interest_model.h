#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// One rate-increase coupon of the user, as the tender terms and the coupon
// list send it. A plain bag of values.
class RaiseInterestModel : public kit::Object {
  public:
    // One element of a coupon list. A member that is missing, null or of
    // another kind reads as empty text or 0.
    static std::shared_ptr<RaiseInterestModel> fromReply(const kit::Value& item);

    std::string userId;
    // The coupon's id, sent as "rateIncrease" with a tender.
    std::string interestId;
    std::string activeNo;
    std::string startTime;
    // A date and time ("2016-06-30 23:59:59"); the date alone is shown.
    std::string endTime;
    int status = 0;
    int type = 0;

    // endTime up to its first blank: the date the coupon row shows.
    std::string endDate() const;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One recharge of the user, as the recharge records list it. Times are
// shown on the 24-hour clock; a missing or unreadable time is empty text.
class RechargeModel {
  public:
    // From one element of the records reply; what is missing reads as empty
    // text (and not completed).
    static RechargeModel fromRecord(const kit::Value& record);

    std::string userId;
    // "MM-dd" of the recharge.
    std::string time;
    // "yyyy-MM-dd HH:mm:ss" of the recharge.
    std::string detailTime;
    std::string paymentGateway;
    std::string amount;
    bool isCompleted = false;
    // "yyyy-MM-dd HH:mm:ss" of the settlement.
    std::string completedTime;
    std::string orderId;
};

}  // namespace mw

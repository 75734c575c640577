#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/object.h"

namespace mw {

// The borrower's credit standing as the credit level reply gives it. A new
// record has every figure at 0 and no picture.
class CreditLevel : public kit::Object {
  public:
    // The figures of a successful reply; a member that is missing, null or
    // not a number reads as 0 (text counts by its leading number), a missing
    // rating as no picture.
    static std::shared_ptr<CreditLevel> fromReply(const kit::Value& reply);

    // The rating picture's absolute address; empty for none.
    std::string creditRating;
    // Credit points.
    double creditScore = 0;
    // The standard credit line, the current limit and the over-limit line, in yuan.
    double lastCreditLine = 0;
    double creditLimit = 0;
    double overCreditLine = 0;
};

}  // namespace mw

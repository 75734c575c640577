#pragma once

#include <memory>

#include "kit/foundation/json.h"

namespace mw {

// The figures of a repayment calculation (operation 9): the monthly rate as
// the server sends it, the monthly payment and the total of principal and
// interest to repay.
class Repaymentcalculator {
  public:
    // "monRate", "monPay" and "allPay"; 0 for a missing or unreadable one.
    static std::shared_ptr<Repaymentcalculator> fromReply(const kit::Value& reply);

    double monRate = 0;
    double monPay = 0;
    double allPay = 0;
};

}  // namespace mw

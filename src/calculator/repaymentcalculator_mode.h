#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One period of a repayment schedule: its number, its payment and what is
// still owed after it, as shown.
class RepaymentcalculatorMode {
  public:
    // The payment and the balance of one "list" entry, each with two decimals.
    static std::shared_ptr<RepaymentcalculatorMode> fromEntry(const kit::Value& entry);

    std::string num;
    std::string monPay;
    std::string stillPay;
};

}  // namespace mw

#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// The recharge: money into the platform account through the payment
// service's checkout. So far only what its openers set.
class RechargeViewController : public BaseVC {
  public:
    ~RechargeViewController() override;

    // The balances shown until the balance reply replaces them, and whether
    // to ask for them when the screen loads.
    std::string allMoney;
    std::string usableMoney;
    bool isRequestNet = false;
};

}  // namespace mw

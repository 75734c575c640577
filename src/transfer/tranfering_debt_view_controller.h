#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The user's own transfer while its auction runs, by its sign.
class TranferingDebtViewController : public kit::ViewController {
  public:
    ~TranferingDebtViewController() override;

    std::string sign;
    std::string bidName;
    std::string receivedAmount;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// A directed transfer the user accepted, awaiting confirmation.
class ConfirmedViewController : public kit::ViewController {
  public:
    ~ConfirmedViewController() override;

    std::string sign;
    std::string bidName;
    std::string signId;
    std::string receivedAmount;
    std::string maxOfferPrice;
};

}  // namespace mw

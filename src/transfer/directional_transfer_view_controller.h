#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// A transfer offered to the user directly; signId carries the transfer's sign.
class DirectionalTransferViewController : public kit::ViewController {
  public:
    ~DirectionalTransferViewController() override;

    std::string signId;
    std::string bidName;
    std::string receivedAmount;
    std::string maxOfferPrice;
};

}  // namespace mw

#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// Bidding on a creditor right on sale. Set before the push; the bidding
// itself comes with its own screen.
class AuctionViewController : public BaseVC {
  public:
    ~AuctionViewController() override;

    // The transfer bid on.
    std::string creditorId;
};

}  // namespace mw

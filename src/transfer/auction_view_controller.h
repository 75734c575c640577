#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// Bidding on a creditor-right transfer. Set before the push; the bidding
// itself comes with the bidding screen.
class AuctionViewController : public BaseVC {
  public:
    ~AuctionViewController() override = default;

    // The transfer ("%ld"), which the bidding screen loads.
    std::string creditorId;
};

}  // namespace mw

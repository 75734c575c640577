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
#include "kit/ui/view_controller.h"

namespace mw {

// Bidding on a transfer. For now what the transfer detail hands it; the
// bidding itself comes with the bidding work.
class AuctionViewController : public kit::ViewController {
  public:
    ~AuctionViewController() override;

    // The transfer bid on, and its number as the detail shows it.
    std::string creditorId;
    std::string debtNo;
};

}  // namespace mw

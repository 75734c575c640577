#pragma once

#include <cstdint>
#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The bids made on a transfer. For now what the transfer detail hands it;
// the records themselves come with the auction-record work.
class AuctionRecordViewController : public kit::ViewController {
  public:
    ~AuctionRecordViewController() override;

    // The transfer whose bids are listed.
    std::string creditorId;
    // 1 once the transfer's auction time has run out, 0 while it is open.
    std::int64_t outTimeNum = 0;
};

}  // namespace mw

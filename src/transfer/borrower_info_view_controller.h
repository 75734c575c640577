#pragma once

#include <cstdint>
#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The borrower behind a transfer. For now what the transfer detail hands it;
// the page itself comes with the borrower-information work.
class BorrowerInfoViewController : public kit::ViewController {
  public:
    ~BorrowerInfoViewController() override;

    // The transferring user's id, and the transfer.
    std::string borrowerID;
    std::string creditorId;
    // 1 once the transfer's auction time has run out, 0 while it is open.
    std::int64_t outTimeNum = 0;
};

}  // namespace mw

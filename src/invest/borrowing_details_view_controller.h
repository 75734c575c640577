#pragma once

#include <cstdint>
#include <string>

#include "common/base_vc.h"

namespace mw {

// The bid detail. So far only what its openers set; the page comes with the
// loan-detail work. Opened from a push it is the root of a presented
// container, and its back action (the base screen's) closes that container.
class BorrowingDetailsViewController : public BaseVC {
  public:
    ~BorrowingDetailsViewController() override;

    // The bid to show.
    std::string borrowID;
    // 0: opened from a lender's list.
    std::int64_t stateNum = 0;
};

}  // namespace mw

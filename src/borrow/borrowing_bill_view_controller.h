#pragma once

#include <cstdint>

#include "common/base_vc.h"

namespace mw {

// The borrower's bills. Opened with nothing set; the list comes with the
// borrowing work.
class BorrowingBillViewController : public BaseVC {
  public:
    ~BorrowingBillViewController() override;

    // The list shown first; its openers leave it at 0.
    std::int64_t curr = 0;
};

}  // namespace mw

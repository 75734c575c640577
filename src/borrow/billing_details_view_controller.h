#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// The borrower's bill detail. So far only what its openers set; the page
// comes with the borrowing work. Opened from a push it is the root of a
// presented container, and its back action (the base screen's) closes that
// container.
class BillingDetailsViewController : public BaseVC {
  public:
    ~BillingDetailsViewController() override;

    // The bill to show.
    std::string billId;
    // Whether the bill is shown for paying it.
    bool isPay = false;
};

}  // namespace mw

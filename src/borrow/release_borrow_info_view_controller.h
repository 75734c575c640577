#pragma once

#include <cstdint>
#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The loan publishing form. Opened with the product to publish under.
class ReleaseBorrowInfoViewController : public kit::ViewController {
  public:
    ~ReleaseBorrowInfoViewController() override;

    // The product's id.
    std::string productID;
    // 1 for the instant-repayment product, else 0.
    std::int64_t isRepayment = 0;
};

}  // namespace mw

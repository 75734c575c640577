#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// A loan product's credit line and terms. Opened from the product list with
// the product's id and name; the page itself comes with the product pages.
class CreditBorrowingScaleViewController : public kit::ViewController {
  public:
    ~CreditBorrowingScaleViewController() override;

    std::string productId;
    std::string titleStr;
};

}  // namespace mw

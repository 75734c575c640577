#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The loan behind a creditor right the user transfers.
class TransferloanStandardDetailsViewController : public kit::ViewController {
  public:
    ~TransferloanStandardDetailsViewController() override;

    // The transfer, set by the opener.
    std::string sign;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The details of a creditor right the user transfers.
class CreditorRightTransferDetailsViewController : public kit::ViewController {
  public:
    ~CreditorRightTransferDetailsViewController() override;

    // The transfer, set by the opener.
    std::string sign;
};

}  // namespace mw

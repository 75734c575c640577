#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The loan behind a creditor right the user takes over.
class AssigneeLoanStandardDetailsViewController : public kit::ViewController {
  public:
    ~AssigneeLoanStandardDetailsViewController() override;

    // The user's part in the transfer, set by the opener.
    std::string signId;
};

}  // namespace mw

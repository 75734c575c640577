#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The details of a creditor right the user takes over.
class CreditorRightAssigneeDetailsViewController : public kit::ViewController {
  public:
    ~CreditorRightAssigneeDetailsViewController() override;

    // The user's part in the transfer, set by the opener.
    std::string signId;
};

}  // namespace mw

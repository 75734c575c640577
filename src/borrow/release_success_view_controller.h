#pragma once

#include <string>
#include <vector>

#include "kit/ui/view_controller.h"

namespace mw {

// The page that tells a borrower the loan was published. So far only what
// the publishing form hands it; the page comes with the rest of the loan
// publishing work.
class ReleaseSuccessViewController : public kit::ViewController {
  public:
    ~ReleaseSuccessViewController() override;

    // The new bid's number, the amount and the title as typed, its state.
    std::string idString;
    std::string amountString;
    std::string titleString;
    std::string stateString;
    // The audit materials the platform asks for, in the server's order.
    std::vector<std::string> requiredArr;
};

}  // namespace mw

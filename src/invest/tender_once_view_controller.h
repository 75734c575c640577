#pragma once

#include <memory>
#include <string>

#include "common/base_vc.h"
#include "home/investment.h"

namespace mw {

// The tender (invest) screen. For now what its openers set; the screen itself
// comes with the loan-detail work.
class TenderOnceViewController : public BaseVC {
  public:
    ~TenderOnceViewController() override;

    // The bid's id.
    std::string borrowId;
    // Set by the home page; stored, never read.
    std::shared_ptr<Investment> investModel;
};

}  // namespace mw

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/base_vc.h"
#include "home/investment.h"

namespace mw {

// The bid detail. For now what its openers set; the screen itself comes with
// the loan-detail work.
class BorrowingDetailsViewController : public BaseVC {
  public:
    ~BorrowingDetailsViewController() override;

    // The bid's id.
    std::string borrowID;
    // The tapped row's record.
    std::shared_ptr<Investment> borrowModel;
    // 0: opened from a lender's list (every opener so far).
    std::int64_t stateNum = 0;
    // Set by the investment list; stored, never read.
    std::string titleString;
    std::string timeString;
    double progressnum = 0;
    double rate = 0;
};

}  // namespace mw

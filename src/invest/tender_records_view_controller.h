#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// Who invested in a bid. For now what its opener sets; the page itself comes
// with the next loan-detail work.
class TenderRecordsViewController : public BaseVC {
  public:
    ~TenderRecordsViewController() override;

    // The bid's id.
    std::string borrowID;
    // The bid's subscription progress, percent.
    double paceNum = 0;
};

}  // namespace mw

#pragma once

#include <string>
#include <vector>

#include "common/base_vc.h"

namespace mw {

// The borrower's facts page. For now what its opener sets; the page itself
// comes with the next loan-detail work.
class BorrowerInformationViewController : public BaseVC {
  public:
    ~BorrowerInformationViewController() override;

    // The borrower's signed id.
    std::string borrowerID;
    // The bid's id.
    std::string borrowId;
    // The bid's subscription progress, percent.
    double paceNum = 0;
    // Name, sex, age, province and city of household registration, education,
    // marital status, in this order.
    std::vector<std::string> borowerInfoArr;
};

}  // namespace mw

#pragma once

#include <string>
#include <vector>

#include "common/base_vc.h"

namespace mw {

// The project page of a bid: its description and picture strips. For now what
// its opener sets; the page itself comes with the next loan-detail work.
class ProjectDetailVC : public BaseVC {
  public:
    ~ProjectDetailVC() override;

    // The description as shown, indented.
    std::string contentStr;
    // File names of the pledge and of the investigation pictures.
    std::vector<std::string> pledgeImgArr;
    std::vector<std::string> investigateImgArr;
};

}  // namespace mw

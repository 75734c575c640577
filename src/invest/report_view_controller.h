#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// The report of a bid and its borrower. So far only what its openers set.
class ReportViewController : public kit::ViewController {
  public:
    ~ReportViewController() override;

    // The bid's signed id and the borrower's, as sent with the report.
    std::string bidIdSign;
    std::string bidUserIdSign;
    // The reporting user's name and the borrower's; kept.
    std::string reportName;
    std::string borrowName;
};

}  // namespace mw

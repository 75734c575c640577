#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// Reports a bid and its borrower. For now what an opener sets; the form and
// its sending come with the report work.
class ReportViewController : public kit::ViewController {
  public:
    ~ReportViewController() override;

    // The bid's signed id and the borrower's, sent with the report.
    std::string bidIdSign;
    std::string bidUserIdSign;
    // Kept, neither shown nor sent.
    std::string borrowName;
    std::string reportName;
};

}  // namespace mw

#pragma once

#include <string>

#include "kit/ui/view_controller.h"

namespace mw {

// Reporting the user behind a transfer. For now what the transfer detail
// hands it; the form comes with the report work.
class ReportTwoViewController : public kit::ViewController {
  public:
    ~ReportTwoViewController() override;

    // The transfer's signed id and the reported user's name and signed id.
    std::string bidIdSign;
    std::string borrowName;
    std::string debtUserIdSign;
    // The reporting user's name.
    std::string reportName;
};

}  // namespace mw

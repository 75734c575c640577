#pragma once

#include "common/base_vc.h"

namespace mw {

// The borrower's audit materials. Opened with nothing set; the list comes
// with the borrowing work.
class LiteratureAuditViewController : public BaseVC {
  public:
    ~LiteratureAuditViewController() override;
};

}  // namespace mw

#pragma once

#include <optional>

#include "borrow/literature_audit.h"
#include "kit/ui/view_controller.h"

namespace mw {

// One audit material's detail. Pushed by the material list with
// `literatureAudit` set; the detail comes with the audit work.
class ReviewCourseDetailsViewController : public kit::ViewController {
  public:
    ~ReviewCourseDetailsViewController() override;

    std::optional<LiteratureAudit> literatureAudit;
};

}  // namespace mw

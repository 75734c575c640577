#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The audit subjects an over-limit application may list; its ticks come back as "selected".
class AuditSubjectViewController : public kit::ViewController {
  public:
    ~AuditSubjectViewController() override;
};

}  // namespace mw

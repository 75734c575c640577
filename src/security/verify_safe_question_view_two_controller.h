#pragma once

#include "kit/ui/view_controller.h"

namespace mw {

// The safety-answer check before the safe e-mail changes. Opened with plain construction and pushed.
class VerifySafeQuestionViewTwoController : public kit::ViewController {
  public:
    ~VerifySafeQuestionViewTwoController() override;
};

}  // namespace mw

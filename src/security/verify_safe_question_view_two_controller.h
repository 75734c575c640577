#pragma once

#include "security/safe_question_check_view_controller.h"

namespace mw {

// "安全问题校验" before the safe e-mail is changed: loads the user's
// questions itself, in a scroll view that keeps the answer typed clear of the
// keyboard; accepted answers open the e-mail entry.
class VerifySafeQuestionViewTwoController : public SafeQuestionCheckViewController {
  public:
    VerifySafeQuestionViewTwoController();
    ~VerifySafeQuestionViewTwoController() override;

    void verifySuccess() override;
};

}  // namespace mw

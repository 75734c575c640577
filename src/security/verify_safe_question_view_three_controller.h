#pragma once

#include "security/safe_question_check_view_controller.h"

namespace mw {

// "安全问题校验" before the safe phone is set through the questions: loads
// the user's questions itself; accepted answers open the phone entry.
class VerifySafeQuestionViewThreeController : public SafeQuestionCheckViewController {
  public:
    VerifySafeQuestionViewThreeController();
    ~VerifySafeQuestionViewThreeController() override;

    void verifySuccess() override;
};

}  // namespace mw
